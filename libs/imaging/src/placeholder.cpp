// Placeholder so the library has a source until its room is built; delete when adding real sources.

// Placeholder so the kernel library has a source until its rooms are built; delete when adding real sources.

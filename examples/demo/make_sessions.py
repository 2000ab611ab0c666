#!/usr/bin/env python3
# Writes the demo's recorded sessions as timed inputs (tests/e2e/recordings/demo_*.inputs), which
# vantor_make_recording turns into the recordings beside them; the clock of such a recording is the
# headless desktop's virtual clock, so that they replay the same way on every machine:
#   demo_play      the volume slider's left arrow turns the music down a step; Enter starts a
#                  game; the arrows fly the ship right, up, down and left, the view
#                  scrolling past the bands; the mouse steers it; 'p' pauses and resumes; the window
#                  loses the foreground (the game pauses) and gets it back; the Resume button is
#                  clicked (the pause menu's slider turns the music up again first); Alt-Enter goes
#                  to full screen and back; then more flying until the game is lost; a new name
#                  is typed for the best score and kept with Enter; Escape ends the game.
#   demo_screenshot  a few seconds of flying: the README's picture is its last frame.
#   demo_quit      Escape on the title screen.
#   demo_close     the close box on the title screen.
# Then, from the top folder, with the engine built:
#   python3 examples/demo/make_sessions.py
#   VANTOR_RENEW_RECORDINGS=1 ctest --test-dir build/release -R e2e.recordings
import os

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "tests", "e2e", "recordings")

SEED = 20240611
WINDOW = "10001"  # the main window's handle on the headless desktop
CLIENT = (3, 25)  # where its client area (the game picture) starts on the desktop, windowed


def hold(events, key, start, end):
    events.append((start, "down %s" % key))
    events.append((end, "up %s" % key))


def tap(events, key, at):
    events.append((at, "key %s" % key))


def click(events, x, y, at):
    """A click at (x, y) of the game picture, the mouse there a moment before."""
    events.append((at, "move %d %d" % (x + CLIENT[0], y + CLIENT[1])))
    events.append((at + 100, "click %d %d" % (x + CLIENT[0], y + CLIENT[1])))


def write(name, about, events):
    events.sort(key=lambda e: e[0])
    with open(os.path.join(out, name + ".inputs"), "w") as f:
        f.write("# The demo's session: %s (made by examples/demo/make_sessions.py).\n" % about)
        f.write("seed %d\n" % SEED)
        for at, what in events:
            f.write("%d %s\n" % (at, what))


def play():
    e = []
    click(e, 222, 394, 1000)  # the volume slider's left arrow, below the title's buttons
    tap(e, "enter", 2000)
    hold(e, "right", 2300, 9800)
    hold(e, "up", 3800, 4700)
    hold(e, "down", 6200, 8600)
    hold(e, "left", 10100, 11900)
    e.append((12200, "move %d %d" % (520 + CLIENT[0], 140 + CLIENT[1])))
    e.append((12230, "button down"))
    e.append((15800, "button up"))
    tap(e, "80", 16400)  # p pauses
    click(e, 418, 394, 16900)  # the volume slider's right arrow, below the pause menu
    tap(e, "80", 17900)  # and resumes
    e.append((18800, "activate %s 0" % WINDOW))
    e.append((20000, "activate %s 1" % WINDOW))
    click(e, 320, 282, 20900)  # the Resume button, the first of the pause menu
    for at in (23000, 24800):  # full screen, then a window again
        e.append((at, "alt-enter"))
    hold(e, "right", 26000, 68000)
    for start in range(26000, 68000, 3600):  # sweeps up and down through what comes, until lost
        hold(e, "up", start, start + 1500)
        hold(e, "down", start + 1800, start + 3300)
    for i in range(6):  # "Player" out of the name field, and another name in
        tap(e, "8", 69000 + 10 * i)
    e.append((69100, "type Ace"))
    tap(e, "enter", 69300)
    tap(e, "esc", 70000)
    write("demo_play", "a game flown, paused three ways, switched to full screen and back, a name kept", e)


if __name__ == "__main__":
    play()
    shot = []
    tap(shot, "enter", 2000)
    hold(shot, "right", 2300, 9800)
    hold(shot, "up", 3800, 4700)
    tap(shot, "esc", 9000)
    write("demo_screenshot", "a few seconds of flying, for the README's picture", shot)
    write("demo_quit", "Escape on the title screen", [(2000, "key esc")])
    write("demo_close", "the close box on the title screen", [(2000, "close %s" % WINDOW)])

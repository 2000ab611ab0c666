#!/usr/bin/env python3
# Writes the demo's recorded sessions into sessions/, in the engine's recording form (one event a
# line: the look for events that delivers it, the clock then, what happened). The clock of these
# sessions moves one millisecond with every call (the end line's call count is 0), so that they
# replay the same way on every machine:
#   play.recording   Enter starts a game; the arrows fly the ship right, up, down and left, the view
#                    scrolling past the bands; the mouse steers it; 'p' pauses and resumes; the
#                    window loses the foreground (the game pauses) and gets it back; the Resume
#                    button is clicked; Alt-Enter goes to full screen and back; then more flying
#                    until Escape ends the game.
#   quit.recording   Escape on the title screen.
#   close.recording  the close box on the title screen.
#   python3 examples/demo/make_sessions.py
import os

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "sessions")

SEED = 20240611
WINDOW = "10001"  # the main window's handle on the headless desktop
CLIENT = (3, 25)  # where its client area (the game picture) starts on the desktop, windowed
VK = {"enter": 13, "esc": 27, "alt": 18, "left": 37, "up": 38, "right": 39, "down": 40, "p": 0x50}


def hold(events, key, start, end):
    events.append((start, "key %d 1" % VK[key]))
    events.append((end, "key %d 0" % VK[key]))


def tap(events, key, at):
    hold(events, key, at, at + 4)


def click(events, x, y, at):
    """A click at (x, y) of the game picture."""
    events.append((at, "move %d %d" % (x + CLIENT[0], y + CLIENT[1])))
    events.append((at + 200, "button 0 1"))
    events.append((at + 210, "button 0 0"))


def write(name, events, pumps):
    events.sort(key=lambda e: e[0])
    with open(os.path.join(out, name), "w") as f:
        f.write("vantor-recording 1\nseed %d\n" % SEED)
        for pump, what in events:
            f.write("%d 0 %s\n" % (pump, what))
        # Looks past the last one end the replay as a run that did not go as recorded.
        f.write("end %d 0\n" % pumps)


def play():
    e = []
    tap(e, "enter", 2000)
    hold(e, "right", 2100, 4600)
    hold(e, "up", 2600, 2900)
    hold(e, "down", 3400, 4200)
    hold(e, "left", 4700, 5300)
    e.append((5400, "move %d %d" % (520 + CLIENT[0], 140 + CLIENT[1])))
    e.append((5410, "button 0 1"))
    e.append((6600, "button 0 0"))
    tap(e, "p", 6800)
    tap(e, "p", 7300)
    e.append((7600, "activate %s 0" % WINDOW))
    e.append((8000, "activate %s 1" % WINDOW))
    click(e, 320, 282, 8300)  # the Resume button, the first of the pause menu
    for at in (9000, 9600):  # full screen, then a window again
        e.append((at, "key %d 1" % VK["alt"]))
        tap(e, "enter", at + 10)
        e.append((at + 30, "key %d 0" % VK["alt"]))
    hold(e, "right", 10000, 16000)
    for start in range(10000, 16000, 1200):  # sweeps up and down through what comes
        hold(e, "up", start, start + 500)
        hold(e, "down", start + 600, start + 1100)
    tap(e, "esc", 16500)
    write("play.recording", e, 40000)


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    play()
    e = []
    tap(e, "esc", 2000)
    write("quit.recording", e, 10000)
    write("close.recording", [(2000, "close %s" % WINDOW)], 10000)

#!/usr/bin/env python3
"""One window for the life of the app: close hides it, a second launch shows it again, and quit
keeps its size and position for the next launch."""

import json
import os
import time

import harness
from harness import APP_ID, SERVICE, check, show, wait_until


def state_file(world):
    return os.path.join(world.data_home, APP_ID, ".window-state.json")


def wait_hidden(world, win):
    wait_until(lambda: not (world.window_info(win["id"]) or {}).get("mapped", True), 30, "the window to hide")


def close_hides_and_second_launch_shows_the_same_page(world):
    win = harness.start_app(world)
    show(world, SERVICE + "/app/responses")
    before = world.report()
    world.key(win, "alt+F4")
    wait_hidden(world, win)
    time.sleep(1.0)
    check(world.apps[0].poll() is None, "closing the window ended the app")
    check(not os.path.exists(state_file(world)), "closing the window wrote the window state")

    since = time.monotonic()
    code = world.launch_again()
    check(code == 0, f"the second launch ended with {code}")
    again = world.app_window()
    check(again["id"] == win["id"], "the second launch made a new window")
    time.sleep(1.0)
    check(not world.requests(since), f"showing the window loaded {[e['path'] for e in world.requests(since)]}")
    after = world.report()
    check((after["url"], after["history"]) == (before["url"], before["history"]),
          f"the page changed from {before} to {after}")
    harness.expect_one_window(world)


def second_launch_while_shown_keeps_one_window(world):
    win = world.app_window()
    since = time.monotonic()
    check(world.launch_again() == 0, "the second launch failed")
    time.sleep(1.0)
    check(world.app_window()["id"] == win["id"], "a new window appeared")
    check(not world.requests(since), "the second launch reloaded the page")
    harness.expect_one_window(world)


def quit_keeps_size_and_position(world):
    win = world.app_window()
    wid = str(win["id"])
    world.x(["xdotool", "windowsize", "--sync", wid, "1100", "700"], check=False, timeout=10)
    world.x(["xdotool", "windowmove", "--sync", wid, "170", "130"], check=False, timeout=10)
    time.sleep(0.5)
    placed = world.window_info(wid)
    check((placed["width"], placed["height"]) == (1100, 700), f"could not resize the window: {placed}")

    first = world.apps[0]
    world.key(win, "ctrl+q")
    try:
        code = first.wait(timeout=30)
    except Exception:
        raise harness.Failure("Ctrl+Q did not end the app")
    check(code == 0, f"the app ended with {code}")
    check(os.path.exists(state_file(world)), f"no window state at {state_file(world)}")
    with open(state_file(world)) as f:
        json.load(f)

    since = time.monotonic()
    world.launch()
    world.wait_loaded(SERVICE + "/app", since, timeout=120)
    restored = world.app_window()
    got = (restored["x"], restored["y"], restored["width"], restored["height"])
    want = (placed["x"], placed["y"], placed["width"], placed["height"])
    check(got == want, f"restored at {got}, left at {want}")


def hidden_at_quit_is_shown_next_time(world):
    win = world.app_window()
    world.key(win, "alt+F4")
    wait_hidden(world, win)
    app = world.apps[-1]
    world.menu_activate("Quit")
    try:
        app.wait(timeout=30)
    except Exception:
        raise harness.Failure("Quit from the menu did not end the app")
    since = time.monotonic()
    world.launch()
    world.wait_loaded(SERVICE + "/app", since, timeout=120)
    world.app_window()
    harness.expect_one_window(world)


if __name__ == "__main__":
    harness.main([
        close_hides_and_second_launch_shows_the_same_page,
        second_launch_while_shown_keeps_one_window,
        quit_keeps_size_and_position,
        hidden_at_quit_is_shown_next_time,
    ])

#!/usr/bin/env python3
"""Downloads land in ~/Downloads under names that never overwrite, and each is revealed once."""

import os
import time
import urllib.parse

import harness
from harness import SERVICE, check, page_url, show, wait_until


def file_uri(path):
    return "file://" + urllib.parse.quote(path)


def wait_saved(world, expected, since, timeout=60):
    """Waits until `expected` ({name: content}) are saved and revealed; checks each reveal is single."""
    def done():
        for name, content in expected.items():
            path = os.path.join(world.downloads, name)
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != content:
                        return False
            except OSError:
                return False
        uris = [u for e in world.revealed(since) for u in e["uris"]]
        return all(file_uri(os.path.join(world.downloads, n)) in uris for n in expected)
    try:
        wait_until(done, timeout, f"{sorted(expected)} saved and shown in the file manager", interval=0.25)
    except harness.Failure as e:
        raise harness.Failure(f"{e}; folder holds {sorted(os.listdir(world.downloads))}, "
                              f"file manager got {[e['uris'] for e in world.revealed(since)]}")
    time.sleep(1.0)
    calls = world.revealed(since)
    check(all(c["method"] == "ShowItems" for c in calls), f"file manager calls {calls}")
    uris = [u for c in calls for u in c["uris"]]
    wanted = sorted(file_uri(os.path.join(world.downloads, n)) for n in expected)
    check(sorted(uris) == wanted, f"revealed {uris}, expected each of {wanted} once")


def click_link(world, win, href, **attrs):
    show(world, page_url("link", href=href, **attrs))
    before = world.report()
    since = time.monotonic()
    world.click(win)
    return before, since


def download_attribute(world):
    win = harness.start_app(world)
    before, since = click_link(world, win, "/files/report.pdf?type=application/pdf&body=pdf-1", download="report.pdf")
    wait_saved(world, {"report.pdf": "pdf-1"}, since)
    check(world.report()["url"] == before["url"], "the page moved")


def attachment_response_with_displayable_type(world):
    win = world.app_window()
    href = "/files/notes?type=text/plain&body=notes-1&disposition=" + urllib.parse.quote('attachment; filename="notes.txt"')
    before, since = click_link(world, win, href)
    wait_saved(world, {"notes.txt": "notes-1"}, since)
    after = world.report()
    check(after["url"] == before["url"], f"the attachment was shown in the window: {after['url']}")
    harness.expect_one_window(world)


def taken_names_get_a_counter(world):
    win = world.app_window()
    for name, content in (("summary.csv", "old-1"), ("summary 2.csv", "old-2")):
        with open(os.path.join(world.downloads, name), "w") as f:
            f.write(content)
    _, since = click_link(world, win, "/files/summary.csv?type=text/csv&body=new", download="summary.csv")
    wait_saved(world, {"summary 3.csv": "new"}, since)
    for name, content in (("summary.csv", "old-1"), ("summary 2.csv", "old-2")):
        with open(os.path.join(world.downloads, name)) as f:
            check(f.read() == content, f"{name} was overwritten")
    # Again with the first download's name, which exists by now.
    _, since = click_link(world, win, "/files/report.pdf?type=application/pdf&body=pdf-2", download="report.pdf")
    wait_saved(world, {"report 2.pdf": "pdf-2"}, since)


def two_downloads_of_one_name_at_once(world):
    win = world.app_window()
    show(world, page_url("twin"))
    since = time.monotonic()
    world.click(win)
    names = {"twin.txt", "twin 2.txt"}
    wait_until(lambda: names <= set(os.listdir(world.downloads)) and len(world.revealed(since)) >= 2, 60,
               f"both of {sorted(names)}; folder holds {sorted(os.listdir(world.downloads))}", interval=0.25)
    fetched = world.requests(since, prefix="/files/twin?")
    check(len(fetched) == 2 and abs(fetched[0]["mono"] - fetched[1]["mono"]) < 1.0,
          "the two downloads were not in flight together")
    contents = set()
    for name in names:
        with open(os.path.join(world.downloads, name)) as f:
            contents.add(f.read())
    check(contents == {"first", "second"}, f"contents {contents}: one download overwrote the other")
    time.sleep(1.0)
    uris = sorted(u for c in world.revealed(since) for u in c["uris"])
    wanted = sorted(file_uri(os.path.join(world.downloads, n)) for n in names)
    check(uris == wanted, f"revealed {uris}, expected {wanted}")


def failed_download_is_not_revealed(world):
    win = world.app_window()
    before, since = click_link(world, win, "/files/broken.bin?truncate=1&type=application/octet-stream",
                               download="broken.bin")
    world.wait_request(since=since, prefix="/files/broken.bin")
    time.sleep(3.0)
    check(not world.revealed(since), f"a failed download was revealed: {world.revealed(since)}")
    check(world.report()["url"] == before["url"], "the page moved")
    harness.expect_one_window(world)


def nothing_else_in_the_folder(world):
    expected = {"report.pdf", "report 2.pdf", "notes.txt", "summary.csv", "summary 2.csv", "summary 3.csv",
                "twin.txt", "twin 2.txt", "broken.bin"}
    present = set(os.listdir(world.downloads))
    check(present <= expected, f"stray files in the download folder: {sorted(present - expected)}")


if __name__ == "__main__":
    harness.main([
        download_attribute,
        attachment_response_with_displayable_type,
        taken_names_get_a_counter,
        two_downloads_of_one_name_at_once,
        failed_download_is_not_revealed,
        nothing_else_in_the_folder,
    ])

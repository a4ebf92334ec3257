#!/usr/bin/env python3
"""Stands in for the default browser, the mail client and other handlers of the desktop.

Registered through .desktop files and mimeapps.list, it appends every URL it is given to a
JSON-lines log. As the browser, when the mode file asks for it, it also plays the user who signs
in: it fetches a sign-in start URL from the service, takes the service's redirect to the app's
callback URL and hands that to the desktop with `gio open`, as a real browser would.

Usage (from an Exec line): fake_handler.py --log LOG --mode MODEFILE ROLE [URL...]
"""

import argparse
import http.client
import json
import os
import ssl
import subprocess
import sys
import time
import urllib.parse

SIGN_IN_PATHS = ("/api/auth/google", "/api/auth/apple/start")
CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"


def append(log, entry):
    entry["t"] = time.time()
    entry["mono"] = time.monotonic()
    with open(log, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def read_mode(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def follow_sign_in(url):
    """GET the start URL as a browser would and return the Location it redirects to."""
    parts = urllib.parse.urlsplit(url)
    context = ssl.create_default_context(cafile=CA_BUNDLE)
    conn = http.client.HTTPSConnection(parts.hostname, parts.port or 443, context=context, timeout=20)
    target = parts.path + ("?" + parts.query if parts.query else "")
    conn.request("GET", target, headers={"User-Agent": "E2EFakeBrowser/1"})
    response = conn.getresponse()
    response.read()
    return response.status, response.getheader("Location")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", required=True)
    parser.add_argument("role")
    parser.add_argument("urls", nargs="*")
    args = parser.parse_args()

    for url in args.urls:
        append(args.log, {"role": args.role, "url": url, "argv": sys.argv[1:]})
        if args.role != "browser":
            continue
        parts = urllib.parse.urlsplit(url)
        if parts.path not in SIGN_IN_PATHS or read_mode(args.mode).get("sign_in") != "follow":
            continue
        try:
            status, location = follow_sign_in(url)
        except (OSError, http.client.HTTPException) as e:
            append(args.log, {"role": "browser-error", "url": url, "error": str(e)})
            continue
        append(args.log, {"role": "browser-redirect", "url": location or "", "status": status})
        if location:
            # An app started by this inherits the output: never a pipe that would be waited on.
            result = subprocess.run(["gio", "open", location], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=30)
            append(args.log, {"role": "browser-callback", "url": location, "rc": result.returncode})
    return 0


if __name__ == "__main__":
    sys.exit(main())

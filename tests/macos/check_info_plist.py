#!/usr/bin/env python3
"""Checks the bundle's generated Info.plist against the built-in configuration.

Usage: check_info_plist.py <Info.plist> <config/identity.json> <source root>
"""
import json
import pathlib
import plistlib
import sys


def main() -> int:
    plist_path, identity_path, root = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    with open(plist_path, "rb") as f:
        plist = plistlib.load(f, fmt=plistlib.FMT_XML)
    with open(identity_path, encoding="utf-8") as f:
        identity = json.load(f)

    failures = []

    def expect(key, wanted):
        if plist.get(key) != wanted:
            failures.append(f"{key} is {plist.get(key)!r}, expected {wanted!r}")

    # The values the product is defined by, then their one source in the repository.
    for key, wanted in [
        ("LSMinimumSystemVersion", "12.0"),
        ("CFBundleShortVersionString", "1.0.1"),
        ("CFBundleVersion", "1.0.1"),
        ("CFBundleName", "Tavelle AI"),
    ]:
        expect(key, wanted)
    expect("CFBundleIdentifier", identity["identifier"])
    expect("CFBundleName", identity["product_name"])
    expect("CFBundleDisplayName", identity["product_name"])
    expect("CFBundleExecutable", identity["product_name"])
    expect("CFBundleShortVersionString", identity["version"])
    expect("LSMinimumSystemVersion", identity["minimum_macos"])
    expect("CFBundlePackageType", "APPL")
    expect("NSPrincipalClass", "NSApplication")
    expect("NSHighResolutionCapable", True)

    # The system routes exactly the application's own scheme to it.
    url_types = plist.get("CFBundleURLTypes")
    if not isinstance(url_types, list) or len(url_types) != 1:
        failures.append(f"CFBundleURLTypes is {url_types!r}, expected one URL type")
    else:
        url_type = url_types[0]
        if url_type.get("CFBundleURLSchemes") != ["tavelle-mac"]:
            failures.append(f"CFBundleURLSchemes is {url_type.get('CFBundleURLSchemes')!r}")
        if url_type.get("CFBundleURLSchemes") != identity["url_schemes"]:
            failures.append("CFBundleURLSchemes differs from identity.json's url_schemes")
        if not url_type.get("CFBundleURLName"):
            failures.append("CFBundleURLName is missing")

    # The icon named is the icon set's macOS icon, and it exists.
    icns = [icon for icon in identity["icons"] if icon.endswith(".icns")]
    if len(icns) != 1:
        failures.append(f"identity.json lists {len(icns)} .icns icons, expected one")
    else:
        expect("CFBundleIconFile", pathlib.PurePosixPath(icns[0]).name)
        if not (root / icns[0]).is_file():
            failures.append(f"{icns[0]} does not exist")

    for failure in failures:
        print(f"Info.plist: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

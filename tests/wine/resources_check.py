#!/usr/bin/env python3
"""The manifest and the version resource of qzalbum.exe, read off the built
file: its resource section walked as the PE format lays it out (no Windows
tool involved).

The version: file and product version VERSION.0 in both the fixed part and
the texts, the description and product name Explorer shows, the original
file name. The manifest: the program's version, common controls 6, per-monitor DPI awareness (v2)
with a fallback, paths beyond MAX_PATH, and a supportedOS entry for every
Windows from the oldest the program is built for (WINNT, as _WIN32_WINNT)
on, and none before.

usage: resources_check.py EXE VERSION WINNT
"""
import struct
import sys
import xml.etree.ElementTree as ET

EXE, VERSION, WINNT = sys.argv[1], sys.argv[2], int(sys.argv[3], 16)
RT_VERSION, RT_MANIFEST = 16, 24
# supportedOS identifiers, with the _WIN32_WINNT of their version.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": 0x0600,  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": 0x0601,  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": 0x0602,  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": 0x0603,  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": 0x0A00,  # 10 and 11
}
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)


def resources(image):
    """{(type, id): bytes} of the resources whose type and name are numbers."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    table = pe + 24 + optional_size
    rsrc = None
    for k in range(sections):
        name, size, rva, raw_size, raw = struct.unpack_from("<8sIIII", image, table + 40 * k)
        if name.rstrip(b"\0") == b".rsrc":
            rsrc = (rva, raw)
    assert rsrc, "no resource section"
    rva, raw = rsrc

    def entries(offset):
        named, numbered = struct.unpack_from("<12xHH", image, raw + offset)
        for k in range(named + numbered):
            ident, target = struct.unpack_from("<II", image, raw + offset + 16 + 8 * k)
            yield ident, target

    found = {}
    for type_id, type_dir in entries(0):
        for name_id, name_dir in entries(type_dir & 0x7FFFFFFF):
            for _, leaf in entries(name_dir & 0x7FFFFFFF):
                data_rva, size = struct.unpack_from("<II", image, raw + leaf)
                start = raw + data_rva - rva
                if not (type_id | name_id) & 0x80000000:
                    found[(type_id, name_id)] = image[start:start + size]
    return found


def version_texts(block):
    """The fixed version numbers and the StringFileInfo texts of VS_VERSIONINFO."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", block, offset)
        end = block.index(b"\0\0", offset + 6)
        while (end - offset) % 2:
            end = block.index(b"\0\0", end + 1)
        key = block[offset + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        return length, value_length, kind, key, value_at

    length, value_length, _, key, value_at = node(0)
    assert key == "VS_VERSION_INFO", key
    signature, _, fms, fls, pms, pls = struct.unpack_from("<IIIIII", block, value_at)
    assert signature == 0xFEEF04BD
    fixed = {"file": (fms >> 16, fms & 0xFFFF, fls >> 16, fls & 0xFFFF),
             "product": (pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF)}
    texts = {}

    def walk(offset, end):
        while offset < end:
            length, value_length, kind, key, value_at = node(offset)
            if length == 0:
                break
            if kind == 1 and value_length:
                texts[key] = block[value_at:value_at + 2 * value_length].decode(
                    "utf-16-le").rstrip("\0")
            elif value_length == 0:
                walk(value_at, offset + length)
            offset = (offset + length + 3) & ~3

    walk((value_at + value_length + 3) & ~3, length)
    return fixed, texts


def check_version(block):
    fixed, texts = version_texts(block)
    four = VERSION + ".0"
    numbers = tuple(int(n) for n in four.split("."))
    check(fixed["file"] == numbers, "fixed file version %s" % (fixed["file"],))
    check(fixed["product"] == numbers, "fixed product version %s" % (fixed["product"],))
    want = {"FileVersion": four, "ProductVersion": four,
            "FileDescription": "一个可以批量而快速下载QQ空间相片的软件",
            "ProductName": "BrenvikQQ相册批量下载器", "OriginalFilename": "qzalbum.exe"}
    for key, value in want.items():
        check(texts.get(key) == value, "%s is %r, not %r" % (key, texts.get(key), value))


def check_manifest(text):
    root = ET.fromstring(text)
    local = {}
    for element in root.iter():
        local.setdefault(element.tag.rsplit("}", 1)[-1], []).append(element)
    check(root.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity").get("version") ==
          VERSION + ".0", "the manifest's own version")
    ids = {e.get("Id") for e in local.get("supportedOS", [])}
    want = {i for i, v in SUPPORTED_OS.items() if v >= WINNT}
    check(ids == want, "supportedOS %s, not %s" % (sorted(ids), sorted(want)))
    controls = [e for e in local.get("assemblyIdentity", [])
                if e.get("name") == "Microsoft.Windows.Common-Controls"]
    check(len(controls) == 1 and controls[0].get("version") == "6.0.0.0", "common controls 6")
    awareness = [e.text.replace(" ", "").split(",") for e in local.get("dpiAwareness", [])]
    check(len(awareness) == 1 and awareness[0][0] == "PerMonitorV2" and len(awareness[0]) > 1,
          "dpiAwareness PerMonitorV2 with a fallback: %s" % awareness)
    check([e.text for e in local.get("dpiAware", [])] in (["true"], ["true/pm"]),
          "dpiAware for the systems before dpiAwareness")
    check([e.text for e in local.get("longPathAware", [])] == ["true"], "longPathAware")
    # No UTF-8 process code page: the program's own conversions assume the user's.
    check("activeCodePage" not in local, "no activeCodePage")


def main():
    with open(EXE, "rb") as f:
        found = resources(f.read())
    check((RT_VERSION, 1) in found, "a version resource")
    check((RT_MANIFEST, 1) in found, "a manifest of the process (id 1)")
    if (RT_VERSION, 1) in found:
        check_version(found[(RT_VERSION, 1)])
    if (RT_MANIFEST, 1) in found:
        check_manifest(found[(RT_MANIFEST, 1)])
    for failure in FAILURES:
        print("FAIL:", failure)
    sys.exit(1 if FAILURES else 0)


main()

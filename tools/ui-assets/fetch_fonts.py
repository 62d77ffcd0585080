#!/usr/bin/python3
"""Fetches the Muli and Rajdhani faces from the npm registry and writes them as TrueType files.

The npm font packages carry the faces as WOFF2 files cut into Unicode subsets. This script packs the
pinned package versions with `npm pack` (npm checks each tarball against the registry's integrity
hash, and we check it again against the hash pinned here), converts the Regular (400) face to plain
TrueType with fontTools, joins subsets where a package splits Latin into several files, and writes
the font next to its licence text:

    gui/resources/Muli-Regular.ttf       gui/resources/Muli-OFL.txt
    gui/resources/Rajdhani-Regular.ttf   gui/resources/Rajdhani-OFL.txt

Needs npm and Debian's python3-fonttools and python3-brotli (WOFF2 is brotli-compressed).
Run it from anywhere:  /usr/bin/python3 tools/ui-assets/fetch_fonts.py
"""
import base64
import hashlib
import io
import pathlib
import subprocess
import sys
import tarfile
import tempfile

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "gui" / "resources"

# Each face: the package pinned by version and integrity, and the subset files whose union is the
# character set we ship. Muli's "latin-ext" file already contains every "latin" glyph; Rajdhani's
# subsets do not overlap, so both are joined.
FACES = [
    {
        "name": "Muli",
        "package": "@fontsource/muli",
        "version": "4.1.0",
        "integrity": "sha512-ObA0efwnRImctfXmQterUw1fJGTS2xGjNljvU3VwUqOU+B53ibpRKIKHjLFSjgD8Fs9r0ecY3qOf6fAnfXsTYg==",
        "subsets": ["files/muli-latin-ext-400-normal.woff2"],
    },
    {
        "name": "Rajdhani",
        "package": "@fontsource/rajdhani",
        "version": "5.3.0",
        "integrity": "sha512-oBJgSIibWJvVBKseme1JczqPLoDHN97LHti4uh0LjfcJqQoVmnQQlRKIpEjTJV559rmVQ6qbVZZwKwk2wkBTtw==",
        "subsets": ["files/rajdhani-latin-400-normal.woff2",
                    "files/rajdhani-latin-ext-400-normal.woff2"],
    },
]

OFL_HEADER = ("This Font Software is licensed under the SIL Open Font License, Version 1.1.\n"
              "This license is copied below, and is also available with a FAQ at:\n"
              "http://scripts.sil.org/OFL\n")


def npm_pack(package, version, integrity, workdir):
    spec = f"{package}@{version}"
    out = subprocess.run(["npm", "pack", spec, "--pack-destination", str(workdir), "--silent"],
                         check=True, capture_output=True, text=True).stdout.strip().splitlines()
    tarball = workdir / out[-1]
    algo, expected = integrity.split("-", 1)
    digest = base64.b64encode(hashlib.new(algo, tarball.read_bytes()).digest()).decode()
    if digest != expected:
        sys.exit(f"{spec}: tarball integrity {algo}-{digest} differs from the pinned {integrity}")
    return tarfile.open(tarball)


def read_member(tar, name):
    member = tar.extractfile("package/" + name)
    if member is None:
        sys.exit(f"{name} is missing from the package")
    return member.read()


def woff2_to_sfnt(data):
    font = TTFont(io.BytesIO(data), recalcTimestamp=False)
    font.flavor = None
    buf = io.BytesIO()
    font.save(buf)
    buf.seek(0)
    return buf


def build_face(face, tar):
    parts = [woff2_to_sfnt(read_member(tar, s)) for s in face["subsets"]]
    if len(parts) == 1:
        font = TTFont(parts[0], recalcTimestamp=False)
    else:
        first = TTFont(parts[0], recalcTimestamp=False)["head"]
        for part in parts:
            part.seek(0)
        font = Merger().merge(parts)
        # The merger stamps the time of the run; keep the face's own dates so a rerun gives the
        # same bytes.
        font["head"].created, font["head"].modified = first.created, first.modified
        font.recalcTimestamp = False
    family = font["name"].getDebugName(1)
    if family != face["name"]:
        sys.exit(f"{face['package']}: family is {family!r}, expected {face['name']!r}")
    return font


def ofl_body(rajdhani_tar):
    """The OFL 1.1 text itself: the part of a package LICENSE file from its title line on."""
    text = read_member(rajdhani_tar, "LICENSE").decode("utf-8")
    start = text.find("-----------------------------------------------------------\nSIL OPEN FONT LICENSE")
    if start < 0:
        sys.exit("the OFL text was not found in the Rajdhani package's LICENSE")
    return text[start:]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        workdir = pathlib.Path(tmp)
        tars = {f["name"]: npm_pack(f["package"], f["version"], f["integrity"], workdir)
                for f in FACES}
        body = ofl_body(tars["Rajdhani"])
        for face in FACES:
            font = build_face(face, tars[face["name"]])
            ttf = OUT / f"{face['name']}-Regular.ttf"
            font.save(str(ttf))
            # The copyright line travels in the font's own name table; the licence file repeats it
            # above the OFL text so the notice and the licence sit together beside the font.
            copyright_line = font["name"].getDebugName(0)
            licence = OUT / f"{face['name']}-OFL.txt"
            licence.write_text(f"{copyright_line}\n\n{OFL_HEADER}\n\n{body}", encoding="utf-8")
            cmap = font.getBestCmap()
            print(f"{ttf.relative_to(ROOT)}: {len(font.getGlyphOrder())} glyphs, "
                  f"{len(cmap)} characters, {ttf.stat().st_size} bytes; {licence.relative_to(ROOT)}")


if __name__ == "__main__":
    main()

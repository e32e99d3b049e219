"""Packs the native build's assets small for the web page.

- scenes and texts: copied as they are;
- pictures: palette-reduced with pngquant where the result stays within a close quality of the original
  (a gradient that would band keeps its full colours), else copied;
- sounds: the effects as they are; the tunes (*music*.wav) in mono at 16000 Hz;
- fonts: each file of the game's font chain (platform/sdl/font_chain.cpp), cut to the characters the game's
  texts need, into fonts/ under the same names. A character outside them shows as the font's box.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import warnings
import wave
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# audioop is in Debian bookworm's Python 3.11, which says on import that a later Python drops it.
with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

NOTO = Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = Path("/usr/share/fonts/opentype/noto")
# The chain's files; a collection keeps the faces the chain opens (0 JP, 1 KR, 2 SC, 3 TC), in order.
FONTS = [NOTO / f"NotoSans{script}-{weight}.ttf"
         for script in ("", "Arabic", "Thai", "Devanagari") for weight in ("Regular", "Bold")]
FONTS.append(NOTO / "NotoColorEmoji.ttf")
CJK_FONTS = [NOTO_CJK / "NotoSansCJK-Regular.ttc", NOTO_CJK / "NotoSansCJK-Bold.ttc"]
CJK_FACES = 4

TUNE_RATE = 16000
# pngquant's quality floor: below it the picture is kept as it is.
PNG_QUALITY = "85-100"


def needed_characters(assets):
    """Every character of the captions, formats and scene files, and printable ASCII (typed names,
    numbers, the formats' punctuation)."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in list((assets / "text").glob("*.tsv")) + list((assets / "scenes").rglob("*.json")):
        chars |= set(path.read_text(encoding="utf-8"))
    chars |= {"\u00a0", "\u2026", "\u2013", "\u2014", "\u2018", "\u2019", "\u201c", "\u201d", "\u00d7"}
    return "".join(sorted(c for c in chars if c >= " "))


def subset_font(font, text):
    options = subset.Options()
    options.layout_features = ["*"]  # shaping (Arabic joining, Devanagari clusters) needs every feature
    options.notdef_outline = True  # the box a missing character shows as
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)


def pack_fonts(out, text):
    out.mkdir(parents=True, exist_ok=True)
    for path in FONTS:
        font = TTFont(path)
        subset_font(font, text)
        font.save(out / path.name)
    for path in CJK_FONTS:
        collection = TTCollection(path)
        faces = []
        for face in collection.fonts[:CJK_FACES]:
            subset_font(face, text)
            faces.append(face)
        packed = TTCollection()
        packed.fonts = faces
        packed.save(out / path.name)


def pack_tune(source, target):
    with wave.open(str(source)) as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        frames = w.readframes(w.getnframes())
    if channels == 2:
        frames = audioop.tomono(frames, width, 0.5, 0.5)
    frames, _ = audioop.ratecv(frames, width, 1, rate, TUNE_RATE, None)
    with wave.open(str(target), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(width)
        w.setframerate(TUNE_RATE)
        w.writeframes(frames)


def pack_picture(source, target):
    result = subprocess.run(["pngquant", "--quality", PNG_QUALITY, "--skip-if-larger", "--strip",
                             "--speed", "1", "--force", "--output", str(target), str(source)])
    # 98: no smaller; 99: not within the quality floor. The original is kept for both.
    if result.returncode in (98, 99):
        shutil.copyfile(source, target)
    elif result.returncode != 0:
        sys.exit(f"web-assets: pngquant failed on {source}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web-assets.py NATIVE_ASSET_DIR OUT_DIR")
    assets, out = Path(sys.argv[1]), Path(sys.argv[2])
    if not (assets / "scenes").is_dir():
        sys.exit(f"web-assets: {assets} holds no scenes: build the native assets first (make build)")
    # Built aside and moved in place, so an interrupted run leaves no half-packed folder behind.
    work = Path(tempfile.mkdtemp(prefix=out.name + ".", dir=out.parent))
    for folder in ("scenes", "text"):
        shutil.copytree(assets / folder, work / folder)
    (work / "images").mkdir()
    for picture in sorted((assets / "images").glob("*.png")):
        pack_picture(picture, work / "images" / picture.name)
    (work / "audio").mkdir()
    for sound in sorted((assets / "audio").glob("*.wav")):
        if "music" in sound.name:
            pack_tune(sound, work / "audio" / sound.name)
        else:
            shutil.copyfile(sound, work / "audio" / sound.name)
    pack_fonts(work / "fonts", needed_characters(assets))
    if out.exists():
        shutil.rmtree(out)
    os.rename(work, out)


if __name__ == "__main__":
    main()

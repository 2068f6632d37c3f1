"""The X screen as the window test sees it: a grab of the root window through ImageMagick's
import."""
import subprocess

from picture import Image


class Screen:
    def __init__(self, display):
        self.display = display

    def grab(self):
        ppm = subprocess.run(
            ["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
            capture_output=True, check=True, timeout=20).stdout
        # P6, width, height, maximum value, one white-space byte, then the pixels.
        fields, offset = [], 0
        while len(fields) < 4:
            while ppm[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[offset:end])
            offset = end
        width, height, maximum = int(fields[1]), int(fields[2]), int(fields[3])
        if fields[0] != b"P6" or maximum != 255:
            raise ValueError(f"import gave {fields[0]!r} with maximum {maximum}")
        return Image(width, height, ppm[offset + 1:offset + 1 + width * height * 3])

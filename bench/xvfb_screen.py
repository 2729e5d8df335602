"""The screen of the virtual display bench/xvfb_server.sh starts, read from the
file the server writes it to (-fbdir), for the benchmarks that time a window.

A look reads every ROW_STEP-th row of the mapped file and counts its lit
pixels (the root is black), so that the watcher leaves the processors to the
program and the server: reading the whole 5 MB screen at every look took most
of one.
"""
import mmap
import struct
import time
from array import array

ROW_STEP = 8


class Screen:
    def __init__(self, path):
        with open(path, 'rb') as f:
            self.data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        header_size, = struct.unpack('>I', self.data[0:4])
        self.width, self.height = struct.unpack('>II', self.data[16:24])
        self.bytes_per_line, = struct.unpack('>I', self.data[48:52])
        ncolors, = struct.unpack('>I', self.data[19 * 4:20 * 4])
        self.pixels = header_size + ncolors * 12

    def lit(self):
        """The lit pixels of the looked-at rows."""
        lit = 0
        for y in range(0, self.height, ROW_STEP):
            at = self.pixels + y * self.bytes_per_line
            lit += self.width - array('I', self.data[at:at + self.width * 4]).count(0)
        return lit

    def wait_until(self, test, seconds=10):
        """The monotonic time of the first look whose lit count passes test,
        or None after seconds."""
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            if test(self.lit()):
                return time.monotonic()
            time.sleep(0.002)
        return None


def shown_at_least(width, height):
    """Half of what a window of that size lights in the looked-at rows."""
    return width * (height // ROW_STEP) // 2


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2

"""Times ezdxf reading DXF files.

  bench_ezdxf.py <runs> <file>...   one line "<file> <milliseconds> <entities>" per file:
                                     the best of the given number of reads (warm)
  bench_ezdxf.py cold <file>         one line "<read ms> <teardown ms> <entities> <peak KiB>":
                                     the first read of this process, the release of the
                                     document, and the peak resident size of the process
"""
import gc
import resource
import sys
import time

import ezdxf


def best_time(path, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        doc = ezdxf.readfile(path)
        count = len(doc.modelspace())
        elapsed = (time.perf_counter() - start) * 1000.0
        best = elapsed if best is None else min(best, elapsed)
    return best, count


def peak_kib():
    """Peak resident size of this process (VmHWM; ru_maxrss would keep the
    peak of the process that started this one)."""
    with open("/proc/self/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def cold(path):
    start = time.perf_counter()
    doc = ezdxf.readfile(path)
    count = len(doc.modelspace())
    read = (time.perf_counter() - start) * 1000.0
    start = time.perf_counter()
    del doc
    gc.collect()
    teardown = (time.perf_counter() - start) * 1000.0
    peak = peak_kib()
    print(f"{read:.3f} {teardown:.3f} {count} {peak}")


def main():
    if sys.argv[1] == "cold":
        cold(sys.argv[2])
        return
    runs = int(sys.argv[1])
    for path in sys.argv[2:]:
        elapsed, count = best_time(path, runs)
        print(f"{path} {elapsed:.3f} {count}")


if __name__ == "__main__":
    main()

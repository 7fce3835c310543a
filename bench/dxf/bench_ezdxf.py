"""Times ezdxf reading DXF files: prints one line "<file> <milliseconds>" per file
(the best of the given number of runs, default 5)."""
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


def main():
    runs = int(sys.argv[1])
    for path in sys.argv[2:]:
        elapsed, count = best_time(path, runs)
        print(f"{path} {elapsed:.3f} {count}")


if __name__ == "__main__":
    main()

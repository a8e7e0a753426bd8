#!/usr/bin/env python3
"""python_recognition_bench: recognising 2,000,000 samples from a numpy array with the Python
module, beside the estimation inside tesselo-recognize for the same signal and words (10 words of
10 letters, the count unknown, one thread), each the least of five runs.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_recognition_bench.py build/bin

The module's time is the whole of tesselo.recognize: the array's reading (in place for int32,
converted once for int64 and float64), the estimation and the result. The command's is its
estimation alone (recognition_bench estimate: the task read as the command reads it, then
timed), and, for scale, the whole command with --json.

Then two recognitions of the same signal with two dictionaries of 10 words of 10 letters, each on
one thread: done by two Python threads at once (the GIL released while each works) against one
thread doing both one after the other, each the least of five runs, and the speed-up.
"""

import functools
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy as np

import tesselo

SAMPLES = 2_000_000
REPEATS = 5


def signal_and_words():
    """A signal of 2,000,000 samples: runs of the experiment at noise level 90, end to end."""
    runs = [tesselo.experiment([[5, 18, 21], [3, 11, 16]], 1 + seed % 2, noise=90, params=1200,
                               seed=seed).observation for seed in range(40)]
    signal = np.resize(np.concatenate(runs), SAMPLES).astype(np.int32)
    words = np.random.default_rng(7).integers(1, 22, size=(10, 10)).tolist()
    return signal, words


def least_seconds(work):
    best = float("inf")
    for _ in range(REPEATS):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def two_at_once(first, second):
    """Runs two calls from two threads started together; their results."""
    barrier = threading.Barrier(2)

    def run(work):
        barrier.wait()
        return work()

    with ThreadPoolExecutor(2) as pool:
        futures = [pool.submit(run, first), pool.submit(run, second)]
        return [future.result() for future in futures]


def threads_figure(signal, words):
    """Two one-thread recognitions by two Python threads at once against one after the other."""
    other_words = np.random.default_rng(8).integers(1, 22, size=(10, 10)).tolist()
    first = functools.partial(tesselo.recognize, signal, words, threads=1)
    second = functools.partial(tesselo.recognize, signal, other_words, threads=1)
    serial = [first().costs, second().costs]
    assert [r.costs for r in two_at_once(first, second)] == serial
    one_thread = least_seconds(lambda: (first(), second()))
    two_threads = least_seconds(lambda: two_at_once(first, second))
    print(f"Two recognitions of {SAMPLES} samples, each 10 words of 10 letters on one thread; "
          f"least of {REPEATS} runs")
    print(f"  one Python thread, one after the other:   {one_thread:7.3f} s")
    print(f"  two Python threads at once:               {two_threads:7.3f} s "
          f"({one_thread / two_threads:.2f} times as fast)")


def main(bin_folder):
    signal, words = signal_and_words()
    with tempfile.TemporaryDirectory() as folder:
        observation = Path(folder) / "signal.txt"
        dictionary = Path(folder) / "words.txt"
        np.savetxt(observation, signal, fmt="%d")
        dictionary.write_text("".join(",".join(map(str, w)) + "\n" for w in words))
        options = ["--observation", str(observation), "--dictionary", str(dictionary),
                   "--jobs", "1", "--quiet"]
        estimation = min(
            float(subprocess.run([str(bin_folder / "recognition_bench"), "estimate", *options],
                                 capture_output=True, text=True, check=True).stdout)
            for _ in range(REPEATS))
        whole = least_seconds(lambda: subprocess.run(
            [str(bin_folder / "tesselo-recognize"), *options, "--json", "-o",
             str(Path(folder) / "out.json")], check=True))
        expected = tesselo.recognize(str(observation), str(dictionary)).costs
    print(f"{SAMPLES} samples, 10 words of 10 letters, count unknown, one thread; "
          f"least of {REPEATS} runs")
    print(f"  tesselo-recognize, its estimation alone:  {estimation:7.3f} s")
    print(f"  tesselo-recognize --json, the whole:      {whole:7.3f} s")
    for name, given, scale in [("int32, read in place", signal, None),
                               ("int64, converted once", signal.astype(np.int64), None),
                               ("float64 volts, scale 1000", signal / 1000.0, 1000)]:
        assert tesselo.recognize(given, words, scale=scale, threads=1).costs == expected
        seconds = least_seconds(lambda: tesselo.recognize(given, words, scale=scale, threads=1))
        print(f"  tesselo.recognize, {name:26s} {seconds:7.3f} s "
              f"({seconds / estimation:.2f} of the command's estimation)")
    threads_figure(signal, words)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "build/bin"))

"""Two Python threads calling the module at once get exactly what the same calls give one after
the other: each call has its own model and random source, and nothing is shared between them."""

import functools
import threading
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import tesselo
from conftest import EXAMPLES, WORDS

ROUNDS = 4


def at_once(first, second):
    """The results of two calls started together from two threads."""
    barrier = threading.Barrier(2, timeout=60)

    def run(work):
        barrier.wait()
        return work()

    with ThreadPoolExecutor(2) as pool:
        futures = [pool.submit(run, first), pool.submit(run, second)]
        return [future.result() for future in futures]


@functools.cache
def runs_end_to_end():
    """48,000 samples: runs of the experiment at noise level 90, end to end."""
    return np.concatenate([tesselo.experiment(WORDS, 1 + seed % 3, noise=90, params=1200,
                                              seed=seed).observation for seed in range(40)])


@functools.cache
def pulses():
    """The recorded pulses in volts, 1000 times over, and their four shapes."""
    signal = np.loadtxt(EXAMPLES / "pulses" / "signal.csv", delimiter=";")
    shapes = np.loadtxt(EXAMPLES / "pulses" / "shapes.csv", delimiter=",")
    return np.tile(signal, 1000), shapes


def random_words(seed, count, letters):
    return np.random.default_rng(seed).integers(1, 22, size=(count, letters)).tolist()


# Recognitions that differ in every input the core keeps: signal, dictionary, alphabet, scale,
# bounds and count.
RECOGNITIONS = {
    "48k samples, 10 words of 6 letters":
        lambda: tesselo.recognize(runs_end_to_end(), random_words(7, 10, 6), threads=1),
    "own alphabet in volts, scale 1000":
        lambda: tesselo.recognize(pulses()[0], [[1, 2], [3, 4, 1], [2, 2, 4]],
                                  alphabet=pulses()[1], scale=1000, tmin=13, tmax=40, threads=1),
    "the trace's files":
        lambda: tesselo.recognize(str(EXAMPLES / "trace.csv"), str(EXAMPLES / "words.txt"),
                                  threads=1),
    "known count of 100 fragments":
        lambda: tesselo.recognize(runs_end_to_end()[:12000], random_words(8, 10, 6),
                                  fragments=100, threads=1),
    "float64 with scale 1000":
        lambda: tesselo.recognize(runs_end_to_end()[:30000] / 1000.0, random_words(9, 6, 8),
                                  scale=1000, threads=1),
    "int64 with bounds of one's own":
        lambda: tesselo.recognize(runs_end_to_end().astype(np.int64), WORDS * 4, tmin=50,
                                  tmax=120, first_start_max=60, last_start_min=47800, threads=1),
    "the program's letters reversed":
        lambda: tesselo.recognize(runs_end_to_end()[:36000], WORDS + random_words(10, 5, 5),
                                  alphabet=tesselo.alphabet()[::-1], tmin=40, tmax=135,
                                  threads=1),
    "two threads of its own":
        lambda: tesselo.recognize(runs_end_to_end(), random_words(11, 12, 4), threads=2),
}
NAMES = list(RECOGNITIONS)
PAIRS = [(NAMES[i], NAMES[(i + 1) % len(NAMES)]) for i in range(len(NAMES))]


def outcome(recognition):
    return (recognition.found_word, recognition.costs, recognition.starts.tolist(),
            recognition.series_ends.tolist(), recognition.estimate.tolist())


@functools.cache
def alone(name):
    return outcome(RECOGNITIONS[name]())


@pytest.mark.parametrize("first, second", PAIRS, ids=[f"{a} + {b}" for a, b in PAIRS])
def test_two_recognitions_at_once_are_the_two_alone(first, second):
    expected = [alone(first), alone(second)]
    for _ in range(ROUNDS):
        assert [outcome(r) for r in at_once(RECOGNITIONS[first], RECOGNITIONS[second])] == expected


STUDIES = {
    "three levels": lambda: tesselo.study(WORDS, 2, noise=[0, 60, 120], trials=600, seed=3,
                                          threads=1),
    "paired counts, 600 samples": lambda: tesselo.study(
        WORDS, 3, noise=[40, 160], trials=200, seed=4, count=("known", "unknown"), params=600,
        threads=1),
    "bounds of one's own": lambda: tesselo.study(
        [[7, 2], [3, 16, 9], [21]], 1, noise=[0, 100], trials=500, seed=5,
        custom=(100, 300, 400, 60, 130), threads=1),
    "shard 0 of 2": lambda: tesselo.study(WORDS, 2, noise=[0, 80], trials=600, seed=6,
                                          shard=(0, 2), threads=1),
    "shard 1 of 2": lambda: tesselo.study(WORDS, 2, noise=[0, 80], trials=600, seed=6,
                                          shard=(1, 2), threads=1),
}
STUDY_PAIRS = [("three levels", "paired counts, 600 samples"),
               ("three levels", "three levels"),  # the same seed in both: no shared source
               ("bounds of one's own", "paired counts, 600 samples"),
               ("shard 0 of 2", "shard 1 of 2")]


@pytest.mark.parametrize("first, second", STUDY_PAIRS, ids=[f"{a} + {b}" for a, b in STUDY_PAIRS])
def test_two_studies_at_once_are_the_two_alone(first, second):
    expected = [STUDIES[first]().to_json(), STUDIES[second]().to_json()]
    for _ in range(ROUNDS):
        assert [s.to_json() for s in at_once(STUDIES[first], STUDIES[second])] == expected


def experiments(words, pattern, **arguments):
    """Forty runs, one a seed, as their documents."""
    return lambda: [tesselo.experiment(words, pattern, seed=seed, threads=1, **arguments).to_json()
                    for seed in range(40)]


EXPERIMENT_PAIRS = {
    "noise 60 + count unknown at 1200 samples": (
        experiments(WORDS, 2, noise=60),
        experiments(WORDS, 1, noise=150, params=1200, count="unknown")),
    "the same runs in both": (experiments(WORDS, 3, noise=90), experiments(WORDS, 3, noise=90)),
    "bounds of one's own + 600 samples": (
        experiments([[7, 2], [3, 16, 9]], 2, noise=30, custom=(100, 300, 400, 60, 130)),
        experiments(WORDS + [[1, 1, 4]], 4, noise=110, params=600)),
}


@pytest.mark.parametrize("pair", EXPERIMENT_PAIRS.values(), ids=EXPERIMENT_PAIRS.keys())
def test_two_series_of_experiments_at_once_are_the_two_alone(pair):
    expected = [pair[0](), pair[1]()]
    for _ in range(ROUNDS):
        assert at_once(*pair) == expected

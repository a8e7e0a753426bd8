"""Arguments that cannot be used, and refusals, raise with the commands' wording; nothing is
written."""

import math

import numpy as np
import pytest

import tesselo
from conftest import WORDS

SIGNAL = np.zeros(300, dtype=np.int32)

BAD_RECOGNITIONS = [
    (dict(signal=[0, 1, 2.5, 3.5]), ValueError,
     "signal[2]: 2.5 has a fractional part: give scale=S"),
    (dict(signal=[0, math.nan]), ValueError, "signal[1]: nan is not a number"),
    (dict(signal=np.array([0.0, 1.0, -math.inf])), ValueError, "signal[2]: -inf is not a number"),
    (dict(signal=np.array([0, 2**40], dtype=np.int64)), ValueError,
     "signal[1]: 1099511627776 is outside the 32-bit range"),
    (dict(signal=np.array([1e6, 3e6]), scale=1000), ValueError,
     "signal[1]: 3e+06 times the scale 1000 is outside the 32-bit range"),
    (dict(signal=np.zeros((3, 100))), ValueError, "a 1-D array of samples is expected, not one "
     "of shape (3, 100)"),
    (dict(signal=[]), ValueError, "signal: no samples"),
    (dict(signal=np.array(["a", "b"])), TypeError, "signal: an array of numbers is expected"),
    (dict(words=[[3, 22]]), ValueError, "words[0]: letter 22 is outside 1..21"),
    (dict(words=[[3], []]), ValueError, "words[1]: an empty word"),
    (dict(words=[]), ValueError, "words: no dictionary"),
    (dict(words="3,11"), ValueError, "3,11"),  # taken as a word file's path
    (dict(words=[[3], "ab"]), TypeError, "words[1]: a word is a list of whole letter numbers"),
    (dict(words=[[1]] * 100), ValueError, "100 words; the dictionary holds at most 99"),
    (dict(scale=-1), ValueError, "scale -1: the scale must be a number greater than 0"),
    (dict(threads=0), ValueError, "threads 0: give 1 to 1024"),
    (dict(memory_limit="12Q"), ValueError, 'memory_limit "12Q": expected a size such as 512M'),
    (dict(memory_limit=-5), ValueError, "memory_limit -5"),
    (dict(alphabet=np.ones((3, 5))), ValueError, "alphabet: give the distances between fragment "
     "starts, tmin and tmax"),
    (dict(alphabet=np.ones(5), tmin=10, tmax=20), ValueError, "alphabet: a 2-D array"),
    (dict(alphabet=np.ones((3, 1)), tmin=10, tmax=20), ValueError,
     "alphabet: letters of 1 samples; a letter has at least 2"),
    (dict(alphabet=np.full((2, 5), 0.5), words=[[1]], tmin=10, tmax=20), ValueError,
     "alphabet[0][0]: 0.5 has a fractional part"),
    (dict(tmin=20), ValueError, "the bounds are refused: T_min = 20 must be greater than the "
     "fragment length q = 20"),
    (dict(fragments=9), ValueError, "no placement of 9 fragments fits the bounds; the counts "
     "that fit are 2..8"),
    (dict(signal=np.zeros(19, dtype=np.int32)), ValueError,
     "the observation has 19 samples, fewer than a letter's 20"),
]


@pytest.mark.parametrize("change, error, message", BAD_RECOGNITIONS,
                         ids=[m[:40] for _, _, m in BAD_RECOGNITIONS])
def test_bad_recognitions(change, error, message):
    arguments = dict(signal=SIGNAL, words=[[3, 11], [5]])
    arguments.update(change)
    with pytest.raises(error) as raised:
        tesselo.recognize(arguments.pop("signal"), arguments.pop("words"), **arguments)
    assert message in str(raised.value)


def test_too_little_memory_for_a_recognition():
    with pytest.raises(tesselo.MemoryLimitError) as raised:
        tesselo.recognize(np.zeros(20000, dtype=np.int32), [[3, 11]], memory_limit="64K")
    assert isinstance(raised.value, MemoryError)
    assert raised.value.limit == 65536
    assert raised.value.need > raised.value.limit
    assert "(memory_limit)" in str(raised.value)


BAD_EXPERIMENTS = [
    (dict(words=[[3, 22]]), ValueError, "words[0]: letter 22 is outside 1..21"),
    (dict(noise=-1), ValueError, "noise: level -1 is outside 0..2147483647"),
    (dict(params=300), ValueError, "params 300: a standard preset is 200, 600 or 1200"),
    (dict(count="maybe"), ValueError, 'count: "maybe" is neither known nor unknown'),
    (dict(seed=-1), ValueError, "seed -1: give 0..4294967295"),
    (dict(custom=(1, 2, 3)), ValueError, "custom: expected five whole numbers"),
    (dict(custom=(100, 300, 400, 10, 130)), ValueError,
     "\ncustom: T_min = 10 must be greater than the fragment length q = 20"),
]


@pytest.mark.parametrize("change, error, message", BAD_EXPERIMENTS,
                         ids=[m[:40] for _, _, m in BAD_EXPERIMENTS])
def test_bad_experiments(change, error, message):
    arguments = dict(words=WORDS, pattern=2, seed=1)
    arguments.update(change)
    with pytest.raises(error) as raised:
        tesselo.experiment(**arguments)
    assert message in str(raised.value)


REFUSALS = [
    (dict(words=WORDS), "Не выбран образец", "no pattern among 3 words: give --pattern N"),
    (dict(words=WORDS, pattern=7), "Не выбран образец", "--pattern 7 names no word of the 3"),
    (dict(words=[[1, 2, 3, 4, 5, 6]], pattern=1), "Слишком длинные слова в словаре!!!",
     "every word is longer than the greatest number of fragments"),
]


@pytest.mark.parametrize("arguments, message, advice", REFUSALS)
def test_refusals_carry_the_programs_message_and_the_advice(arguments, message, advice):
    for run in (lambda: tesselo.experiment(seed=1, **arguments),
                lambda: tesselo.study(seed=1, trials=2, **arguments)):
        with pytest.raises(tesselo.RefusedError) as raised:
            run()
        assert raised.value.message.startswith(message)
        assert advice in raised.value.advice


BAD_STUDIES = [
    (dict(trials=0), "trials 0: give 1..2147483647"),
    (dict(threads=0), "threads 0: give 1 to 1024"),
    (dict(shard=(3, 3)), "shard: the shard number must be in 0..2"),
    (dict(shard=(0, 99)), "the number of shards K must be at most the study's 20 trials"),
    (dict(count=("known", "known")), "count: known is given twice"),
    (dict(noise=[]), "noise: give at least one noise level"),
]


@pytest.mark.parametrize("change, message", BAD_STUDIES, ids=[m[:40] for _, m in BAD_STUDIES])
def test_bad_studies(change, message):
    arguments = dict(noise=[0, 100], trials=10, seed=1)
    arguments.update(change)
    with pytest.raises(ValueError) as raised:
        tesselo.study(WORDS, 2, **arguments)
    assert message in str(raised.value)


def test_merges_that_cannot_be_done_name_the_shard():
    shards = [tesselo.study(WORDS, 2, trials=6, seed=3, shard=(i, 3)) for i in range(3)]
    with pytest.raises(ValueError, match="shard 1 of 3 missing"):
        tesselo.merge([shards[0], shards[2]])
    with pytest.raises(ValueError, match=r"shard 0/3: shard 0 of 3 again \(shard 0/3 holds it too\)"):
        tesselo.merge([shards[0], shards[0], shards[1], shards[2]])
    other = tesselo.study(WORDS, 2, trials=6, seed=4, shard=(1, 3))
    with pytest.raises(ValueError, match="a shard of another study"):
        tesselo.merge([shards[0], other, shards[2]])
    with pytest.raises(ValueError, match="no shard results to merge"):
        tesselo.merge([])
    with pytest.raises(ValueError, match=r"shard_results\[0\]: .*not a shard"):
        tesselo.merge(['{"seed": 1}'])
    with pytest.raises(ValueError, match="merge the shards first"):
        shards[0].to_csv()


def test_figures_that_cannot_be_drawn_write_nothing(tmp_path):
    shard = tesselo.study(WORDS, 2, trials=4, seed=3, shard=(0, 2))
    with pytest.raises(ValueError, match="merge the shards first"):
        tesselo.figure(shard, tmp_path / "shard.png")
    with pytest.raises(ValueError, match="must be .png, .svg or .pdf"):
        tesselo.figure(tesselo.experiment(WORDS, 2, seed=1), tmp_path / "run.jpg")
    with pytest.raises(ValueError, match="neither a run"):
        tesselo.figure('{"a": 1}', tmp_path / "other.png")
    with pytest.raises(ValueError, match="size"):
        tesselo.figure(tesselo.experiment(WORDS, 2, seed=1), size=(10, 10))
    assert list(tmp_path.iterdir()) == []

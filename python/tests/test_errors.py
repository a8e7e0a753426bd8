"""Arguments that cannot be used, and refusals, raise in Python's terms, naming the argument;
nothing is written."""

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
    (dict(words=[]), ValueError, "words: no dictionary: give at least one word"),
    (dict(words="3,11"), ValueError, "3,11"),  # taken as a word file's path
    (dict(words=[[3], "ab"]), TypeError,
     "words[1]='ab': a list of whole letter numbers is expected, not str"),
    (dict(words=[[1]] * 100), ValueError, "100 words; the dictionary holds at most 99"),
    (dict(scale=-1), ValueError, "scale=-1: the scale must be a number greater than 0"),
    (dict(threads=0), ValueError, "threads=0: give 1..1024"),
    (dict(memory_limit="12Q"), ValueError, "memory_limit='12Q': expected a size such as 512M"),
    (dict(memory_limit=-5), ValueError,
     "memory_limit=-5: the limit must be a number of bytes greater than 0"),
    (dict(alphabet=np.ones((3, 5))), ValueError, "alphabet: give the distances between fragment "
     "starts, tmin= and tmax=, for these letters"),
    (dict(alphabet=np.ones(5), tmin=10, tmax=20), ValueError, "alphabet: a 2-D array"),
    (dict(alphabet=np.ones((3, 1)), tmin=10, tmax=20), ValueError,
     "alphabet[0]: letter 1 has 1 sample; a letter has at least 2"),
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
    assert "(memory_limit=)" in str(raised.value)
    assert raised.value.program_message is None


BAD_EXPERIMENTS = [
    (dict(words=[[3, 22]]), ValueError, "words[0]: letter 22 is outside 1..21"),
    (dict(noise=-1), ValueError, "noise=-1: level -1 is outside 0..2147483647"),
    (dict(noise=[0, 60]), ValueError, "noise=[0, 60]: a run has one noise level"),
    (dict(params=300), ValueError, "params=300: a standard preset is 200, 600 or 1200"),
    (dict(params=600, custom=(100, 300, 400, 60, 130)), ValueError,
     "custom: params= and custom= exclude each other"),
    (dict(count="maybe"), ValueError, "count='maybe': \"maybe\" is neither known nor unknown"),
    (dict(count="known,unknown"), ValueError, "count='known,unknown': a run has one count mode"),
    (dict(seed=-1), ValueError, "seed=-1: give 0..4294967295"),
    (dict(seed=2**70), ValueError, "seed=1180591620717411303424: give 0..4294967295"),
    (dict(custom=(1, 2, 3)), ValueError,
     "custom=(1, 2, 3): expected five whole numbers A+,B-,B,T_min,T_max"),
    (dict(custom=(100, 300, 400, 10, 130)), ValueError,
     "custom: T_min = 10 must be greater than the fragment length q = 20"),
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
    (dict(words=WORDS), "Не выбран образец",
     "no pattern among 3 words: give pattern=N (the word's number), or give exactly one word in "
     "words="),
    (dict(words=WORDS, pattern=7), "Не выбран образец", "pattern=7 names no word of the 3"),
    (dict(words=[[1, 2, 3, 4, 5, 6]], pattern=1), "Слишком длинные слова в словаре!!!",
     "every word is longer than the greatest number of fragments"),
]


@pytest.mark.parametrize("arguments, message, advice", REFUSALS)
def test_refusals_carry_the_programs_message_and_the_advice(arguments, message, advice):
    for run in (lambda: tesselo.experiment(seed=1, **arguments),
                lambda: tesselo.study(seed=1, trials=2, **arguments)):
        with pytest.raises(tesselo.RefusedError) as raised:
            run()
        assert raised.value.program_message.startswith(message)
        assert advice in raised.value.advice
        assert str(raised.value) == raised.value.advice
        assert "--" not in str(raised.value) and "/n" not in str(raised.value)


def test_an_experiment_short_of_memory_says_so_in_pythons_terms():
    with pytest.raises(tesselo.MemoryLimitError) as raised:
        tesselo.experiment(WORDS, 2, seed=1, params=1200, memory_limit="1K")
    assert raised.value.limit == 1024
    assert raised.value.program_message == "Недостаточно памяти для проведения эксперимента."
    assert "(memory_limit=): give a larger memory_limit= if the machine has it" in str(
        raised.value)


BAD_STUDIES = [
    (dict(trials=0), "trials=0: give 1..2147483647"),
    (dict(threads=0), "threads=0: give 1..1024"),
    (dict(shard=(3, 3)), "shard=(3, 3): the shard number must be in 0..2"),
    (dict(shard=(0, 99)), "shard=(0, 99): the number of shards K must be at most the study's 20 "
     "trials (trials= times the noise= levels)"),
    (dict(count=("known", "known")), "count=('known', 'known'): known is given twice"),
    (dict(noise=[]), "noise=[]: give at least one noise level"),
]


@pytest.mark.parametrize("change, message", BAD_STUDIES, ids=[m[:40] for _, m in BAD_STUDIES])
def test_bad_studies(change, message):
    arguments = dict(noise=[0, 100], trials=10, seed=1)
    arguments.update(change)
    with pytest.raises(ValueError) as raised:
        tesselo.study(WORDS, 2, **arguments)
    assert message in str(raised.value)


# Values of the wrong kind raise TypeError naming the argument and what it takes; values of the
# right kind that no array holds raise ValueError.
BAD_KINDS = [
    (lambda: tesselo.recognize(SIGNAL, [[3]], threads=2.5), TypeError,
     "threads=2.5: a whole number is expected, not float"),
    (lambda: tesselo.recognize(SIGNAL, [[3]], fragments=9.0), TypeError,
     "fragments=9.0: a whole number is expected, not float"),
    (lambda: tesselo.recognize(SIGNAL, [[3]], scale="1000"), TypeError,
     "scale='1000': a number is expected, not str"),
    (lambda: tesselo.recognize(SIGNAL, [[3]], tmin=True, tmax=90), TypeError,
     "tmin=True: a whole number is expected, not bool"),
    (lambda: tesselo.recognize(np.array([True, False] * 50), [[3]]), TypeError,
     "signal: an array of numbers is expected, not one of dtype bool"),
    (lambda: tesselo.recognize(SIGNAL, [[1]], alphabet=[[1, 2, 3], [4, 5]], tmin=4, tmax=9),
     ValueError, "alphabet[1]: letter 2 has 2 samples, letter 1 has 3: the letters must all "
     "have one length"),
    (lambda: tesselo.recognize(SIGNAL, [[3]], memory_limit=1.5), TypeError,
     "memory_limit=1.5: a number of bytes or a text such as \"512M\" is expected, not float"),
    (lambda: tesselo.experiment(WORDS, pattern=True), TypeError,
     "pattern=True: a whole number is expected, not bool"),
    (lambda: tesselo.experiment(WORDS, 2, noise="60"), TypeError,
     "noise='60': a number or a list of them is expected, not str"),
    (lambda: tesselo.experiment(WORDS, 2, custom=(1.5, 2, 3, 4, 5)), TypeError,
     "custom=(1.5, 2, 3, 4, 5): a list of whole numbers is expected, not tuple"),
    (lambda: tesselo.study(WORDS, 2, trials="5"), TypeError,
     "trials='5': a whole number is expected, not str"),
    (lambda: tesselo.study(WORDS, 2, trials=4, shard=(0.5, 2)), TypeError,
     "shard=(0.5, 2): a pair of whole numbers (I, K) is expected, not tuple"),
    (lambda: tesselo.study(WORDS, 2, count=3), TypeError,
     "count=3: a text or a list of texts is expected, not int"),
    (lambda: tesselo.figure(tesselo.experiment(WORDS, 2, seed=1), dpi=96.5), TypeError,
     "dpi=96.5: a whole number is expected, not float"),
    (lambda: tesselo.figure(tesselo.experiment(WORDS, 2, seed=1), dictionary="no"), TypeError,
     "dictionary='no': True or False is expected, not str"),
]


@pytest.mark.parametrize("call, error, message", BAD_KINDS, ids=[m[:40] for _, _, m in BAD_KINDS])
def test_arguments_of_the_wrong_kind_name_the_argument(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value) == message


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

"""Segmentation by a grammar of letters: a signal of one's own letters recovered exactly, the
same document and table as the command's, a grammar given as a dict or as a file, arguments
refused in Python's terms, and calls from two threads at once."""

import functools
import json

import numpy as np
import pytest

import tesselo
from conftest import WORDS, command
from test_threads import at_once

Q = 30
_J = np.arange(Q)
# Two letters of 30 samples: a period of a sine, and a bump on a base below zero.
LETTERS = np.array([np.round(120 * np.sin(2 * np.pi * _J / Q)),
                    np.round(150 * np.exp(-((_J - 14.5) / 6) ** 2)) - 40]).astype(np.int32)

# The hidden fragments (start, letter, gain): letter 1 every 50 samples, then letter 2 every
# 70, a pause of 170 samples, letter 1 again and letter 2 to end; gains of 0.5 to 2.
FRAGMENTS = [(10, 1, 1.0), (60, 1, 1.5), (110, 1, 1.0), (160, 2, 0.75), (230, 2, 1.25),
             (300, 2, 1.0), (470, 1, 2.0), (520, 1, 1.0), (570, 1, 0.5), (640, 2, 1.0)]
N = 700

# Each letter keeps its own rhythm; the changes between letters take the call's distances.
GRAMMAR = {"start": [1], "end": [2],
           "transitions": [(1, 1, 45, 55), (1, 2), (2, 2, 65, 75), (2, 1)]}
GRAMMAR_FILE = "# two rhythms\nstart 1\nend 2\n1 -> 1 45..55\n1 -> 2\n2 -> 2 65..75\n2 -> 1\n"
SETTINGS = dict(tmin=45, tmax=75, gain=(0.5, 2, 0.25), pause=200)
OPTIONS = ["--tmin", "45", "--tmax", "75", "--gain", "0.5:2:0.25", "--pause", "200"]


def clean():
    """The hidden fragments' samples, zero elsewhere."""
    samples = np.zeros(N)
    for start, letter, gain in FRAGMENTS:
        samples[start:start + Q] = gain * LETTERS[letter - 1]
    return samples


def noisy():
    """The fragments observed through rounded Gaussian noise of deviation 8."""
    noise = np.random.default_rng(7).normal(0, 8, N)
    return np.round(clean() + noise).astype(np.int32)


@pytest.fixture
def files(tmp_path):
    """The signal, the letters and the grammar as the command reads them."""
    paths = {"signal": tmp_path / "signal.txt", "alphabet": tmp_path / "letters.csv",
             "grammar": tmp_path / "rhythm.txt"}
    np.savetxt(paths["signal"], noisy(), fmt="%d")
    np.savetxt(paths["alphabet"], LETTERS, fmt="%d", delimiter=",")
    paths["grammar"].write_text(GRAMMAR_FILE)
    return paths


def test_two_letters_in_two_rhythms_with_gains_and_a_pause_are_recovered_exactly():
    found = tesselo.segment(noisy(), alphabet=LETTERS, grammar=GRAMMAR, **SETTINGS)
    assert list(zip(found.starts.tolist(), found.letters.tolist(),
                    found.gains.tolist())) == FRAGMENTS
    assert [a.dtype for a in (found.starts, found.letters, found.gains, found.costs,
                              found.estimate)] == [np.int32, np.int32, np.float64, np.float64,
                                                   np.float64]
    assert found.series == [(1, 1, 3), (2, 4, 6), (1, 7, 9), (2, 10, 10)]
    assert found.costs.tolist() == [-209310, -480351, -211736, -48084, -132722.5, -83022,
                                    -872652, -219202, -50411, -85198]
    assert found.total_cost == -2392688.5
    # The gains are quarters: the estimate is the hidden samples exactly.
    assert np.array_equal(found.estimate, clean())
    assert np.array_equal(found.observation, noisy())
    assert found.residual_sum_of_squares == 39503.5 == ((noisy() - clean()) ** 2).sum()
    assert (found.nsr, found.all_nsr) == (0.006976348371675881, 0.016319181518904408)
    assert found.bounds == dict(N=700, q=30, T_min=45, T_max=75, A_plus=45, B_minus=625, B=670,
                                pause=200)
    assert found.scale == 1
    assert repr(found) == "Segmentation(N=700, fragments=10, series=4, total_cost=-2392688.5)"
    frame = found.to_pandas()
    assert list(frame.columns) == ["start", "letter", "gain", "cost", "series"]
    assert frame.to_dict("records")[4] == dict(start=230, letter=2, gain=1.25, cost=-132722.5,
                                               series=2)
    assert frame["series"].tolist() == [1, 1, 1, 2, 2, 2, 3, 3, 3, 4]


def test_a_scale_reads_volts_and_gives_the_samples_after_scaling():
    volts = tesselo.segment(noisy() / 1000, alphabet=LETTERS / 1000, grammar=GRAMMAR,
                            scale=1000, **SETTINGS)
    whole = tesselo.segment(noisy(), alphabet=LETTERS, grammar=GRAMMAR, **SETTINGS)
    assert volts.scale == 1000
    assert np.array_equal(volts.estimate, whole.estimate)
    assert volts.to_json() == whole.to_json().replace('"scale":1,', '"scale":1000,', 1)


def test_the_document_and_the_table_are_the_commands(files):
    options = ["--observation", files["signal"], "--alphabet", files["alphabet"], "--grammar",
               files["grammar"], *OPTIONS, "--quiet"]
    found = tesselo.segment(str(files["signal"]), alphabet=files["alphabet"],
                            grammar=files["grammar"], **SETTINGS)
    assert found.to_json().encode() == command("tesselo-recognize", *options, "--json")
    assert found.to_csv().encode() == command("tesselo-recognize", *options, "--csv")
    given = tesselo.segment(noisy(), alphabet=LETTERS, grammar=str(files["grammar"]), **SETTINGS)
    named = found.to_json().replace(f'"{files["signal"]}"', '"array"')
    assert given.to_json() == named.replace(f'"{files["alphabet"]}"', '"array"')


def test_the_program_letters_and_any_grammar_are_the_commands(tmp_path):
    observation = tmp_path / "observation.txt"
    np.savetxt(observation, tesselo.experiment(WORDS, 2, noise=60, seed=12345).observation,
               fmt="%d")
    found = tesselo.segment(observation)
    assert found.to_json().encode() == command(
        "tesselo-recognize", "--observation", observation, "--grammar", "any", "--json",
        "--quiet")
    assert found.bounds == dict(N=200, q=20, T_min=40, T_max=135, A_plus=115, B_minus=65,
                                B=180, pause=None)


def test_a_dict_grammar_is_the_same_grammar_from_a_file(files):
    from_dict = json.loads(tesselo.segment(noisy(), alphabet=LETTERS, grammar=GRAMMAR,
                                           **SETTINGS).to_json())
    from_file = json.loads(tesselo.segment(noisy(), alphabet=LETTERS, grammar=files["grammar"],
                                           **SETTINGS).to_json())
    assert from_file["source"].pop("grammar") == str(files["grammar"])
    from_dict["source"].pop("grammar")
    assert from_dict == from_file
    assert from_file["grammar"]["transitions"] == [[1, 1, 45, 55], [1, 2], [2, 2, 65, 75],
                                                   [2, 1]]


def test_a_segmentation_draws_as_tesselo_figure_draws_its_document():
    found = tesselo.segment(noisy(), alphabet=LETTERS, grammar=GRAMMAR, **SETTINGS)
    assert tesselo.figure(found) == command("tesselo-figure", stdin=found.to_json().encode())
    assert found._repr_png_() == command("tesselo-figure", "--style", "paper", "--size", "800x400",
                                         "--dpi", "100", stdin=found.to_json().encode())


def test_help_names_every_argument():
    code = tesselo.segment.__code__
    for name in code.co_varnames[:code.co_argcount + code.co_kwonlyargcount]:
        assert f"{name}:" in tesselo.segment.__doc__ or f"{name}," in tesselo.segment.__doc__


def grammar_with(*transitions):
    return {"start": [1], "end": [2], "transitions": [(1, 2), *transitions]}


BAD_SEGMENTATIONS = [
    (dict(threads=2.5), TypeError, "threads=2.5: a whole number is expected, not float"),
    (dict(threads=0), ValueError, "threads=0: give 1..1024"),
    (dict(pause=2.5), TypeError, "pause=2.5: a whole number is expected, not float"),
    (dict(pause=74), ValueError, "pause=74: a pause is a distance between starts beyond T_max: "
     "give at least T_max = 75"),
    (dict(gain="0.5:2:0.25"), TypeError,
     "gain='0.5:2:0.25': a tuple (low, high, step) of numbers is expected, not str"),
    (dict(gain=(1, "2", 0.5)), TypeError, "gain[1]='2': a number is expected, not str"),
    (dict(gain=(1, 2)), ValueError, "gain=(1, 2): give three numbers (low, high, step)"),
    (dict(gain=(0, 1, 0.1)), ValueError,
     "gain=(0, 1, 0.1): the lowest gain and the step must be greater than 0"),
    (dict(gain=(2, 1, 0.5)), ValueError, "gain=(2, 1, 0.5): no gain: the highest is below the "
     "lowest"),
    (dict(gain=(1, 2, 0.0001)), ValueError,
     "gain=(1, 2, 0.0001): 10001 gains, more than 1000: give a coarser step or a narrower range"),
    (dict(gain=(1, 2, 1e-7)), ValueError,
     "gain=(1, 2, 1e-07): give the gains with at most 6 decimals"),
    (dict(grammar=5), TypeError, 'grammar=5: "any", a grammar file\'s path or a dict of "start", '
     '"end" and "transitions" is expected, not int'),
    (dict(grammar={"start": [1], "bogus": 1}), ValueError,
     'grammar: unknown key \'bogus\'; the keys are "start", "end" and "transitions"'),
    (dict(grammar={"start": "1", "end": [2]}), TypeError,
     "grammar[\"start\"]='1': a whole number or a list of them is expected, not str"),
    (dict(grammar={"start": [1], "end": [2], "transitions": "1,2"}), TypeError,
     "grammar[\"transitions\"]='1,2': a list of transitions is expected, not str"),
    (dict(grammar=grammar_with(7)), TypeError, 'grammar["transitions"][1]=7: a transition '
     "(from, to) or (from, to, tmin, tmax) of whole numbers is expected, not int"),
    (dict(grammar=grammar_with((1, 2.5))), TypeError,
     'grammar["transitions"][1]=(1, 2.5): a list of whole numbers is expected, not tuple'),
    (dict(grammar=grammar_with((1, 1, 45))), ValueError, 'grammar["transitions"][1]=(1, 1, 45): '
     "a transition is (from, to) or (from, to, tmin, tmax), not 3 numbers"),
    (dict(grammar=grammar_with((1, 2**40))), ValueError,
     'grammar["transitions"][1]: 1099511627776 is beyond the 32-bit range'),
    (dict(grammar=grammar_with((2, 2), (2, 3))), ValueError,
     'grammar["transitions"][2]: letter 3 is not in the alphabet of 2 letters'),
    (dict(grammar={"start": [1, 3], "end": [2]}), ValueError,
     'grammar["start"][1]: letter 3 is not in the alphabet of 2 letters'),
    (dict(grammar=grammar_with((1, 1, 20, 50))), ValueError, 'grammar["transitions"][1]: T_min '
     "= 20 must exceed the letters' length q = 30, so that fragments do not overlap"),
    (dict(grammar={"end": [2], "transitions": [(1, 2)]}), ValueError,
     "the grammar has no letter that may begin (a start rule)"),
    (dict(grammar={"start": [1], "end": [2]}), ValueError,
     "no path of the grammar leads from a letter that may begin to one that may end"),
    (dict(signal=np.array([True, False] * 400)), TypeError,
     "signal: an array of numbers is expected, not one of dtype bool"),
    (dict(signal=np.zeros(10, dtype=np.int32)), ValueError, "no sequence of fragments fits: the "
     "signal is shorter than a letter (10 samples, letters of 30)"),
    (dict(tmin=None, tmax=None), ValueError, "alphabet: give the distances between fragment "
     "starts, tmin= and tmax=, for these letters (the program's 40 and 135 suit its own letters "
     "of 20 samples)"),
    (dict(grammar=grammar_with()), ValueError, "no sequence of fragments fits the signal "
     "within the bounds: no path of the grammar leads from a first start in 0..45 to a last start "
     "in 625..670 (N = 700 samples) by its distances"),
    (dict(scale=0), ValueError, "scale=0: the scale must be a number greater than 0"),
    (dict(memory_limit="1K"), tesselo.MemoryLimitError, "not enough memory: the segmentation's "
     "tables need 48312 bytes (47.2 KiB), more than the limit of 1024 bytes (1.0 KiB) "
     "(memory_limit=); what reduces it: a shorter observation, fewer letters or fewer distinct "
     "distances in the grammar (grammar=); or a larger memory_limit= if the machine has it"),
]


@pytest.mark.parametrize("change, error, message", BAD_SEGMENTATIONS,
                         ids=[m[:40] for _, _, m in BAD_SEGMENTATIONS])
def test_bad_segmentations_name_the_argument(change, error, message):
    arguments = dict(signal=noisy(), alphabet=LETTERS, grammar=GRAMMAR, **SETTINGS)
    arguments.update(change)
    with pytest.raises(Exception) as raised:
        tesselo.segment(arguments.pop("signal"), **arguments)
    assert type(raised.value) is error
    assert str(raised.value) == message


def test_a_grammar_file_is_refused_by_its_line(tmp_path):
    rules = tmp_path / "rules.txt"
    rules.write_text("start 1\nend 2\n1 -> 2\n2 -> 5 60..70\n")
    with pytest.raises(ValueError) as raised:
        tesselo.segment(noisy(), alphabet=LETTERS, grammar=rules, **SETTINGS)
    assert str(raised.value) == f"{rules}:4: letter 5 is not in the alphabet of 2 letters"


@functools.cache
def runs_end_to_end():
    """240,000 samples: runs of the experiment at noise level 90, end to end."""
    return np.concatenate([tesselo.experiment(WORDS, 1 + seed % 3, noise=90, params=1200,
                                              seed=seed).observation for seed in range(200)])


# Segmentations that differ in every input the core keeps: signal, letters, grammar, gains,
# pause, bounds and threads.
SEGMENTATIONS = {
    "two letters, two rhythms": lambda: tesselo.segment(noisy(), alphabet=LETTERS,
                                                        grammar=GRAMMAR, threads=1, **SETTINGS),
    "240k samples, any grammar, gains": lambda: tesselo.segment(
        runs_end_to_end(), gain=(0.5, 1.5, 0.1), threads=1),
    "the program's letters in a rhythm": lambda: tesselo.segment(
        runs_end_to_end()[:30000], grammar={"start": [3, 5], "end": [16, 21], "transitions": [
            (5, 18), (18, 21), (21, 21), (3, 11, 45, 60), (11, 16), (16, 16), (21, 3)]},
        pause=400, threads=1),
    "two threads of its own": lambda: tesselo.segment(runs_end_to_end(), tmin=45, tmax=120,
                                                      threads=2),
}
NAMES = list(SEGMENTATIONS)
PAIRS = [(NAMES[i], NAMES[(i + 1) % len(NAMES)]) for i in range(len(NAMES))]


@functools.cache
def alone(name):
    return SEGMENTATIONS[name]().to_json()


@pytest.mark.parametrize("first, second", PAIRS, ids=[f"{a} + {b}" for a, b in PAIRS])
def test_two_segmentations_at_once_are_the_two_alone(first, second):
    expected = [alone(first), alone(second)]
    for _ in range(4):
        found = at_once(SEGMENTATIONS[first], SEGMENTATIONS[second])
        assert [f.to_json() for f in found] == expected


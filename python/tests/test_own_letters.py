"""Runs and studies of one's own letters: the command's documents for the same letters, the
program's run when they are the program's letters, and the results kept through pickling,
loading and drawing."""

import json
import pickle

import numpy as np
import pandas
import pytest

import tesselo
from conftest import WORD_OPTIONS, WORDS, command

# Three letters of six samples in volts; -0.0625 V read with scale 1000 rounds to -63.
VOLTS = [[0.1, 0.2, 0.3, 0.2, 0.1, 0.0],
         [-0.05, -0.1, 0.4, 0.1, 0.0, 0.05],
         [0.3, 0.3, 0.0, -0.3, -0.3, -0.0625]]
MILLIVOLTS = [[100, 200, 300, 200, 100, 0],
              [-50, -100, 400, 100, 0, 50],
              [300, 300, 0, -300, -300, -63]]
OWN_WORDS = [[1, 2, 3], [2, 3], [3, 1]]
OWN_WORD_OPTIONS = ["--word", "1,2,3", "--word", "2,3", "--word", "3,1", "--pattern", "1"]

STUDY = dict(noise=[0.25, 0.5], trials=4, count=("known", "unknown"), seed=7)
STUDY_OPTIONS = ["--noise", "0.25,0.5", "--trials", "4", "--count", "known,unknown",
                 "--seed", "7", "--quiet"]

# The same bounds given both ways: a 60-sample sequence with starts 8 to 25 apart, and the
# bounds it derives by hand (A+ = 25 - 6, B- = 60 - 25, B = 60 - 6).
BOUNDS = [
    (dict(length=60, tmin=8, tmax=25), ["--length", "60", "--tmin", "8", "--tmax", "25"]),
    (dict(custom=(19, 35, 54, 8, 25)), ["--custom", "19,35,54,8,25"]),
]

# The bounds of the program's 200-sample preset.
PRESET_200 = dict(custom=(115, 65, 180, 40, 135))


@pytest.fixture
def volts(tmp_path):
    """The volt letters' file, a letter a line."""
    path = tmp_path / "volts.txt"
    path.write_text("".join(" ".join(map(str, letter)) + "\n" for letter in VOLTS))
    return path


def experiment_command(*options):
    return command("tesselo-experiment", *options, "--json")


@pytest.mark.parametrize("bounds, bound_options", BOUNDS, ids=["length", "custom"])
def test_a_run_of_own_letters_is_the_commands(volts, bounds, bound_options):
    expected = experiment_command("--alphabet", volts, "--scale", "1000", *OWN_WORD_OPTIONS,
                                  *bound_options, "--noise", "0.5", "--seed", "11",
                                  "--count", "unknown")
    arguments = dict(scale=1000, noise=0.5, seed=11, count="unknown", **bounds)
    assert tesselo.experiment(OWN_WORDS, 1, alphabet=str(volts), **arguments).to_json().encode() \
        == expected
    assert tesselo.experiment(OWN_WORDS, 1, alphabet=volts, **arguments).to_json().encode() \
        == expected

    document = json.loads(expected)
    assert document["alphabet"] == dict(source=str(volts), scale=1000, letters=MILLIVOLTS)
    assert document["noiseLevel"] == 0.5
    assert document["parameters"] == dict(N=60, q=6, T_min=8, T_max=25, M_min=2, M_max=7,
                                          A_minus=0, A_plus=19, B_minus=35, B=54)
    document["alphabet"]["source"] = "array"
    for letters in (VOLTS, np.array(VOLTS)):
        run = tesselo.experiment(OWN_WORDS, 1, alphabet=letters, **arguments)
        assert json.loads(run.to_json()) == document


@pytest.mark.parametrize("bounds, bound_options", BOUNDS, ids=["length", "custom"])
def test_a_study_of_own_letters_is_the_commands(volts, bounds, bound_options):
    options = ["--alphabet", volts, "--scale", "1000", *OWN_WORD_OPTIONS, *bound_options,
               *STUDY_OPTIONS]
    expected_json = experiment_command(*options)
    expected_csv = command("tesselo-experiment", *options, "--csv").decode()
    named = f"# alphabet: {volts}, 3 letters of 6 samples, scale 1000\n"
    assert named in expected_csv

    study = tesselo.study(OWN_WORDS, 1, alphabet=volts, scale=1000, **bounds, **STUDY, threads=2)
    assert study.to_json().encode() == expected_json
    assert study.to_csv() == expected_csv
    assert study.definition["alphabet"] == dict(source=str(volts), scale=1000, letters=MILLIVOLTS)
    assert study.definition["noiseLevels"] == [0.25, 0.5]
    assert list(study.to_pandas()["noiseLevel"]) == [0.25, 0.25, 0.5, 0.5]

    from_array = tesselo.study(OWN_WORDS, 1, alphabet=np.array(VOLTS), scale=1000, **bounds,
                               **STUDY)
    document = json.loads(expected_json)
    document["study"]["alphabet"]["source"] = "array"
    assert json.loads(from_array.to_json()) == document
    assert from_array.to_csv() == expected_csv.replace(
        named, "# alphabet: array, 3 letters of 6 samples, scale 1000\n")


def without(document, *keys):
    return {key: value for key, value in document.items() if key not in keys}


def test_the_programs_letters_as_ones_own_give_the_programs_run():
    letters = tesselo.alphabet()
    program = json.loads(tesselo.experiment(WORDS, 2, noise=60, seed=12345).to_json())
    assert program == json.loads(experiment_command(*WORD_OPTIONS, "--noise", "60",
                                                    "--seed", "12345"))

    own = json.loads(tesselo.experiment(WORDS, 2, alphabet=letters, noise=60, seed=12345,
                                        **PRESET_200).to_json())
    assert own["alphabet"] == dict(source="array", scale=1, letters=letters.tolist())
    assert without(own, "alphabet") == program

    # In volts, read with a scale, at a level of 0.06 V: the same 60 samples of noise.
    in_volts = json.loads(tesselo.experiment(WORDS, 2, alphabet=letters / 1000, scale=1000,
                                             noise=0.06, seed=12345, length=200, tmin=40,
                                             tmax=135).to_json())
    assert in_volts["alphabet"]["letters"] == letters.tolist()
    assert in_volts["alphabet"]["scale"] == 1000
    assert in_volts["noiseLevel"] == 0.06
    assert without(in_volts, "alphabet", "noiseLevel") == without(program, "noiseLevel")


def test_the_programs_letters_as_ones_own_give_the_programs_study():
    paired = dict(trials=3, count=("known", "unknown"), seed=41)
    program = json.loads(tesselo.study(WORDS, 2, noise=[0, 60], **paired).to_json())
    in_volts = json.loads(tesselo.study(WORDS, 2, alphabet=tesselo.alphabet() / 1000, scale=1000,
                                        noise=[0, 0.06], **PRESET_200, **paired).to_json())
    assert in_volts["study"].pop("alphabet")["scale"] == 1000
    assert in_volts["study"].pop("noiseLevels") == [0, 0.06]
    assert [row.pop("noiseLevel") for row in in_volts["rows"]] == [0, 0, 0.06, 0.06]
    program["study"].pop("noiseLevels")
    for row in program["rows"]:
        row.pop("noiseLevel")
    assert in_volts == program


@pytest.mark.parametrize("arguments", [
    dict(alphabet=VOLTS, scale=1000, noise=0.5, seed=11, length=60, tmin=8, tmax=25),
    dict(alphabet=MILLIVOLTS, noise=300, seed=5, count="unknown", custom=(19, 35, 54, 8, 25)),
    dict(alphabet=VOLTS, scale=1000, noise=0.125, seed=2026, length=90, tmin=10, tmax=30,
         count="known"),
])
def test_a_simulation_of_own_letters_is_the_runs_signal_and_truth(arguments):
    run = tesselo.experiment(OWN_WORDS, 1, **arguments)
    simulated = tesselo.simulate(OWN_WORDS, 1, **arguments)
    np.testing.assert_array_equal(simulated.signal, run.observation)
    np.testing.assert_array_equal(simulated.noise, run.noise)
    for part in ("starts", "series_ends", "samples"):
        np.testing.assert_array_equal(getattr(simulated.hidden, part), getattr(run.hidden, part))
    assert simulated.noise_level == run.noise_level == arguments["noise"]
    np.testing.assert_array_equal(simulated.series_letters, OWN_WORDS[0])
    # The hidden series are made of the letters as read: whole millivolts.
    letters = np.array(MILLIVOLTS)
    starts, ends = simulated.hidden.starts, simulated.hidden.series_ends
    for fragment, start in enumerate(starts):
        series = int(np.searchsorted(ends, fragment + 1))
        letter = letters[OWN_WORDS[0][series] - 1]
        np.testing.assert_array_equal(simulated.hidden.samples[start:start + 6], letter)

    # Recognizing the signal with the letters as read and the run's bounds gives the run.
    p = simulated.parameters
    found = tesselo.recognize(
        simulated.signal, OWN_WORDS, alphabet=MILLIVOLTS, tmin=p["T_min"], tmax=p["T_max"],
        first_start_max=p["A_plus"], last_start_min=p["B_minus"],
        fragments=run.hidden.count if run.count == "known" else None)
    assert found.found_word == run.found_word
    np.testing.assert_array_equal(found.starts, run.estimate.starts)


def test_own_letter_results_travel_through_pickling_and_their_documents(volts, tmp_path):
    run = tesselo.experiment(OWN_WORDS, 1, alphabet=VOLTS, scale=1000, noise=0.25, seed=3,
                             length=60, tmin=8, tmax=25)
    study = tesselo.study(OWN_WORDS, 1, alphabet=volts, scale=1000, length=60, tmin=8, tmax=25,
                          **STUDY)
    saved = tmp_path / "study.json"
    saved.write_text(study.to_json())
    for result in (run, study):
        again = pickle.loads(pickle.dumps(result))
        assert type(again) is type(result)
        assert again.to_json() == result.to_json()
        for document in (result.to_json(), result.to_json().encode()):
            loaded = tesselo.load(document)
            assert type(loaded) is type(result)
            assert loaded.to_json() == result.to_json()
    for again in (pickle.loads(pickle.dumps(study)), tesselo.load(saved),
                  tesselo.load(str(saved))):
        assert again.to_csv() == study.to_csv()
        assert again.rows == study.rows
    assert tesselo.load(run.to_json()).noise_level == 0.25
    np.testing.assert_array_equal(tesselo.load(run.to_json()).observation, run.observation)


def test_own_letter_shards_merge_into_the_whole_study(volts):
    arguments = dict(alphabet=volts, scale=1000, length=60, tmin=8, tmax=25, **STUDY)
    whole = tesselo.study(OWN_WORDS, 1, **arguments)
    shards = [tesselo.study(OWN_WORDS, 1, shard=(index, 3), keep_trials=True, **arguments)
              for index in (2, 0, 1)]
    merged = tesselo.merge(shards)
    assert merged.definition == whole.definition
    pandas.testing.assert_frame_equal(merged.to_pandas(), whole.to_pandas(), check_exact=False,
                                      rtol=1e-12)
    pandas.testing.assert_frame_equal(merged.trials, whole.trials)


def test_a_figure_of_an_own_letter_study_is_the_commands(volts, tmp_path):
    study = tesselo.study(OWN_WORDS, 1, alphabet=volts, scale=1000, length=60, tmin=8, tmax=25,
                          **STUDY)
    path = tmp_path / "study.png"
    assert tesselo.figure(study, path) is None
    drawn = path.read_bytes()
    assert drawn.startswith(b"\x89PNG\r\n\x1a\n")
    assert drawn == tesselo.figure(study)
    assert drawn == command("tesselo-figure", stdin=study.to_json().encode())
    assert sorted(p.name for p in tmp_path.iterdir()) == ["study.png", "volts.txt"]


BOUNDS_60 = dict(length=60, tmin=8, tmax=25)
NO_BOUNDS = ("alphabet: give the series bounds for these letters, custom= or length=, tmin= and "
             "tmax= (the standard presets suit the program's own letters of 20 samples)")
NOT_WHOLE = "level {} is not whole: without scale= the levels are in sample units"

BAD = [
    (tesselo.experiment, dict(alphabet=VOLTS, scale=1000), NO_BOUNDS),
    (tesselo.study, dict(alphabet=VOLTS, scale=1000, params=200, noise=[0, 0.1]), NO_BOUNDS),
    (tesselo.simulate, dict(alphabet=MILLIVOLTS), NO_BOUNDS),
    (tesselo.experiment, dict(noise=0.05), "noise=0.05: " + NOT_WHOLE.format(0.05)),
    (tesselo.study, dict(noise=[0, 0.05], trials=2), "noise=[0, 0.05]: " + NOT_WHOLE.format(0.05)),
    (tesselo.simulate, dict(alphabet=MILLIVOLTS, noise=2.5, **BOUNDS_60),
     "noise=2.5: " + NOT_WHOLE.format(2.5)),
    (tesselo.experiment, dict(alphabet=VOLTS, scale=1000, length=60, tmin=8),
     "length: give length=, tmin= and tmax= together"),
    (tesselo.experiment, dict(alphabet=VOLTS, scale=1000, custom=(19, 35, 54, 8, 25),
                              **BOUNDS_60),
     "length: length= excludes params= and custom=: give one kind of bounds"),
    (tesselo.experiment, dict(alphabet=VOLTS, **BOUNDS_60),
     "alphabet[0][0]: 0.1 has a fractional part: give scale=S"),
    (tesselo.experiment, dict(alphabet=[[1, 2, 3], [4, 5]], **BOUNDS_60),
     "alphabet[1]: letter 2 has 2 samples, letter 1 has 3: the letters must all have one length"),
    (tesselo.experiment, dict(alphabet=VOLTS, scale=1000, noise=3e6, **BOUNDS_60),
     "noise=3000000.0: level 3000000 is outside 0..2147483.647"),
]


@pytest.mark.parametrize("function, arguments, message", BAD,
                         ids=[f"{f.__name__}-{m[:30]}" for f, _, m in BAD])
def test_refusals_name_the_argument(function, arguments, message):
    with pytest.raises(ValueError) as raised:
        function([[1, 2, 3], [2, 3]], 1, seed=1, **arguments)
    assert str(raised.value).startswith(message)


def test_a_ragged_letters_file_is_refused_naming_its_line(tmp_path):
    ragged = tmp_path / "ragged.txt"
    ragged.write_text("1 2 3 4 5 6\n# a comment\n1 2 3 4 5\n")
    with pytest.raises(ValueError) as raised:
        tesselo.experiment(OWN_WORDS, 1, alphabet=ragged, **BOUNDS_60)
    assert str(raised.value) == (f"{ragged}:3: letter 2 has 5 samples, letter 1 has 6: the "
                                 "letters must all have one length")


def test_a_trial_of_a_study_runs_again_alone_from_the_studys_letters(volts, tmp_path):
    study = tesselo.study(OWN_WORDS, 1, alphabet=volts, scale=1000, length=60, tmin=8, tmax=25,
                          **STUDY)
    path = tmp_path / "study.json"
    path.write_text(study.to_json())
    for _, row in study.trials.iloc[[1, 6, 13]].iterrows():
        arguments = dict(length=60, tmin=8, tmax=25, noise=row.noiseLevel, count=row["count"],
                         seed=int(row.seed))
        alone = tesselo.experiment(OWN_WORDS, 1, alphabet=study, **arguments)
        assert alone.to_json() == tesselo.experiment(OWN_WORDS, 1, alphabet=path,
                                                     **arguments).to_json()
        assert alone.alphabet == study.definition["alphabet"]
        assert alone.found_word == row.foundWord
        assert alone.estimate.count == row.fragmentsFound

    with pytest.raises(ValueError, match="^alphabet: the document records no letters"):
        tesselo.experiment(OWN_WORDS, 1, alphabet=tesselo.experiment([[3]], seed=1),
                           length=60, tmin=8, tmax=25)
    with pytest.raises(ValueError, match="^scale: the letters of a document carry their own"):
        tesselo.experiment(OWN_WORDS, 1, alphabet=study, scale=10, length=60, tmin=8, tmax=25)

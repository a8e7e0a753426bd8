"""The module's results are the commands' documents, byte for byte, for the same input."""

import numpy as np
import pytest

import tesselo
from conftest import EXAMPLES, WORD_OPTIONS, WORDS, command

PAIRED = dict(noise=[0, 100, 200], trials=30, seed=2026, count=("known", "unknown"))
PAIRED_OPTIONS = ["--noise", "0,100,200", "--trials", "30", "--seed", "2026",
                  "--count", "known,unknown", "--quiet"]


def test_a_run_is_the_commands():
    run = tesselo.experiment(WORDS, 2, noise=60, seed=12345)
    expected = command("tesselo-experiment", *WORD_OPTIONS, "--noise", "60", "--seed", "12345",
                       "--json")
    assert run.to_json().encode() == expected
    assert (run.seed, run.pattern, run.noise_level, run.found_word) == (12345, 2, 60, 3)
    assert run.hidden.starts.tolist() == [10, 56, 130]
    assert run.estimate.count == 3
    assert np.array_equal(run.observation, run.hidden.samples + run.noise)


@pytest.mark.parametrize("options, arguments", [
    (["--params", "600", "--count", "unknown"], dict(params=600, count="unknown")),
    (["--custom", "100,300,400,45,130"], dict(custom=(100, 300, 400, 45, 130))),
])
def test_runs_with_other_parameters_are_the_commands(options, arguments):
    run = tesselo.experiment(WORDS, 2, noise=40, seed=99, **arguments)
    expected = command("tesselo-experiment", *WORD_OPTIONS, "--noise", "40", "--seed", "99",
                       *options, "--json")
    assert run.to_json().encode() == expected


def test_a_paired_study_is_the_commands_json_csv_and_rows():
    study = tesselo.study(WORDS, 2, **PAIRED)
    assert study.to_json().encode() == command("tesselo-experiment", *WORD_OPTIONS,
                                               *PAIRED_OPTIONS, "--json")
    assert study.to_csv().encode() == command("tesselo-experiment", *WORD_OPTIONS,
                                              *PAIRED_OPTIONS, "--csv")
    frame = study.to_pandas()
    assert list(frame["noiseLevel"]) == [0, 0, 100, 100, 200, 200]
    assert list(frame["count"]) == ["known", "unknown"] * 3
    assert frame.astype(object).where(frame.notna(), None).to_dict("records") == study.rows
    assert study.rows[0]["recognized"] == 30


def test_shards_merged_are_the_commands_merge(tmp_path):
    files = []
    for index in range(3):
        path = tmp_path / f"shard-{index}.json"
        path.write_bytes(command("tesselo-experiment", *WORD_OPTIONS, *PAIRED_OPTIONS,
                                 "--shard", f"{index}/3", "--json"))
        files.append(path)
    expected = command("tesselo-experiment", "merge", *files, "--json")
    shards = [tesselo.study(WORDS, 2, shard=(index, 3), **PAIRED) for index in range(3)]
    assert [shard.to_json().encode() for shard in shards] == [f.read_bytes() for f in files]
    assert tesselo.merge(shards).to_json().encode() == expected
    assert tesselo.merge(files).to_json().encode() == expected
    assert tesselo.merge([f.read_text() for f in reversed(files)]).to_json().encode() == \
        command("tesselo-experiment", "merge", *reversed(files), "--json")


def test_the_program_letters_recognition_is_the_commands(examples):
    trace, words = examples / "trace.csv", examples / "words.txt"
    found = tesselo.recognize(str(trace), words)
    assert found.to_json().encode() == command(
        "tesselo-recognize", "--observation", trace, "--dictionary", words, "--json", "--quiet")
    assert (found.found_word, found.margin) == (2, 3755)
    assert found.starts.tolist() == [55, 95, 150, 190, 254, 294, 402, 458, 524, 564]
    assert found.series_ends.tolist() == [4, 6, 10]
    assert found.series_letters.tolist() == [3, 11, 16]
    assert found.ranking == [(2, -702512), (3, -698757), (4, -130572), (1, -97487)]
    assert found.residual_sum_of_squares == 1336089
    assert found.parameters["N"] == 600


def test_the_own_letters_recognition_is_the_commands(examples):
    pulses = examples / "pulses"
    found = tesselo.recognize(str(pulses / "signal.csv"), pulses / "words.txt",
                              alphabet=pulses / "shapes.csv", tmin=15, tmax=40, scale=1000)
    assert found.to_json().encode() == command(
        "tesselo-recognize", "--observation", pulses / "signal.csv", "--alphabet",
        pulses / "shapes.csv", "--dictionary", pulses / "words.txt", "--tmin", "15", "--tmax",
        "40", "--scale", "1000", "--json", "--quiet")


def test_a_numpy_signal_in_volts_with_a_scale(examples):
    pulses = examples / "pulses"
    volts = np.loadtxt(pulses / "signal.csv", delimiter=";", comments="#")
    shapes = np.loadtxt(pulses / "shapes.csv", delimiter=",", comments="#")
    assert volts.dtype == np.float64 and volts.shape == (260,)
    found = tesselo.recognize(volts, [[1, 2], [3, 4, 1], [2, 2, 4]], alphabet=shapes, tmin=15,
                              tmax=40, scale=1000)
    assert found.found_word == 2
    assert found.starts.tolist() == [3, 28, 59, 90, 125, 143, 165, 199, 233]
    assert found.margin == 31633622
    from_files = tesselo.recognize(str(pulses / "signal.csv"), pulses / "words.txt",
                                   alphabet=pulses / "shapes.csv", tmin=15, tmax=40, scale=1000)
    named = from_files.to_json().replace(str(pulses / "signal.csv"), "array")
    assert found.to_json() == named.replace(str(pulses / "shapes.csv"), "array")


def test_every_kind_of_array_gives_the_same_recognition():
    run = tesselo.experiment(WORDS, 2, noise=80, seed=5)
    signal = run.observation
    expected = tesselo.recognize(signal.astype(np.int32), WORDS).to_json()
    for given in (signal.astype(np.int64), signal.astype(np.float64), signal.tolist(),
                  signal.astype(np.int32)[::-1][::-1], signal.astype(np.int16),
                  np.repeat(signal, 2).astype(np.int32)[::2]):
        assert tesselo.recognize(given, WORDS).to_json() == expected

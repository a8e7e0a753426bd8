"""Results that travel: read back from the commands' documents, pickled to other processes;
their reprs, dtypes and progress; seeds drawn from numpy; the package's namespace."""

import multiprocessing
import pickle
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import numpy as np
import pytest

import tesselo
from conftest import EXAMPLES, WORD_OPTIONS, WORDS, command

STUDY_OPTIONS = [*WORD_OPTIONS, "--noise", "0,100,200", "--trials", "30", "--seed", "2026",
                 "--count", "known,unknown", "--quiet"]
PULSES, RHYTHM = EXAMPLES / "pulses", EXAMPLES / "rhythm"
RECOGNITION_OPTIONS = ["--observation", PULSES / "signal.csv", "--alphabet", PULSES / "shapes.csv",
                       "--dictionary", PULSES / "words.txt", "--tmin", "15", "--tmax", "40",
                       "--scale", "1000", "--quiet"]
SEGMENTATION_OPTIONS = ["--observation", RHYTHM / "signal.csv", "--alphabet", RHYTHM / "beats.csv",
                        "--grammar", RHYTHM / "rhythm.txt", "--tmin", "50", "--tmax", "165",
                        "--gain", "0.5:1.5:0.1", "--pause", "600", "--scale", "1000", "--quiet"]


def pulses_recognition():
    return tesselo.recognize(str(PULSES / "signal.csv"), PULSES / "words.txt",
                             alphabet=PULSES / "shapes.csv", tmin=15, tmax=40, scale=1000)


def rhythm_segmentation(**arguments):
    return tesselo.segment(str(RHYTHM / "signal.csv"), alphabet=RHYTHM / "beats.csv",
                           grammar=RHYTHM / "rhythm.txt", tmin=50, tmax=165, gain=(0.5, 1.5, 0.1),
                           pause=600, scale=1000, **arguments)


# Each document the commands write: the command, the result's class, whether the command also
# writes the result's table with --csv, and the rows of the result's frame (None for none).
DOCUMENTS = {
    "run": (["tesselo-experiment", *WORD_OPTIONS, "--noise", "60", "--seed", "12345"],
            tesselo.Run, False, None),
    "study": (["tesselo-experiment", *STUDY_OPTIONS], tesselo.Study, True, 6),
    "shard": (["tesselo-experiment", *STUDY_OPTIONS, "--shard", "1/3"], tesselo.Study, False,
              None),
    "recognition": (["tesselo-recognize", *RECOGNITION_OPTIONS], tesselo.Recognition, False, 9),
    "segmentation": (["tesselo-recognize", *SEGMENTATION_OPTIONS], tesselo.Segmentation, True,
                     24),
}


@pytest.mark.parametrize("name", DOCUMENTS)
def test_every_document_loads_back_with_every_method(name, tmp_path):
    arguments, kind, has_csv, frame_rows = DOCUMENTS[name]
    document = command(*arguments, "--json")
    path = tmp_path / "document.json"
    path.write_bytes(document)
    for source in (document, document.decode(), str(path), path):
        loaded = tesselo.load(source)
        assert type(loaded) is kind
        assert loaded.to_json().encode() == document
    if has_csv:
        assert loaded.to_csv().encode() == command(*arguments, "--csv")
    if frame_rows is not None:
        assert len(loaded.to_pandas()) == frame_rows
    if name == "shard":
        assert loaded.shard == (1, 3)
    else:
        assert tesselo.figure(loaded) == command("tesselo-figure", stdin=document)


@pytest.mark.parametrize("make, fields", [
    (pulses_recognition,
     "found_word count fragments costs ranking margin starts series_ends series_letters estimate "
     "observation residual_sum_of_squares nsr all_nsr parameters words scale".split()),
    (rhythm_segmentation,
     "starts letters gains costs series total_cost estimate observation residual_sum_of_squares "
     "nsr all_nsr bounds scale".split()),
], ids=["recognition", "segmentation"])
def test_a_loaded_result_has_the_fields_of_the_computed_one(make, fields):
    made = make()
    loaded = tesselo.load(made.to_json())
    for field in fields:
        expected, got = getattr(made, field), getattr(loaded, field)
        if isinstance(expected, np.ndarray):
            assert got.dtype == expected.dtype and np.array_equal(got, expected), field
        else:
            assert got == expected, field


def a_paired_study():
    return tesselo.study(WORDS, 2, noise=[0, 100, 200], trials=30, seed=2026,
                         count=("known", "unknown"))


def test_a_study_read_back_gives_its_csv_and_its_frame():
    study = a_paired_study()
    loaded = tesselo.load(study.to_json())
    assert loaded.to_csv() == study.to_csv()
    assert loaded.to_pandas().equals(study.to_pandas())


def document_of(result):
    """What a worker process makes of a result sent to it."""
    return type(result).__name__, result.to_json()


def recognized(observation):
    """A recognition made in a worker process, sent back."""
    return tesselo.recognize(observation, WORDS, threads=1)


def test_results_cross_to_worker_processes_and_back():
    results = [tesselo.experiment(WORDS, 2, noise=60, seed=12345), a_paired_study(),
               tesselo.study(WORDS, 2, trials=6, seed=3, shard=(1, 3)), pulses_recognition(),
               rhythm_segmentation()]
    observations = [tesselo.experiment(WORDS, 2, noise=80, seed=seed).observation
                    for seed in (1, 2)]
    with ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("spawn")) as pool:
        assert list(pool.map(document_of, results)) == [document_of(r) for r in results]
        back = list(pool.map(recognized, observations))
    assert [b.to_json() for b in back] == [recognized(o).to_json() for o in observations]
    shard = pickle.loads(pickle.dumps(results[2]))
    assert shard.shard == (1, 3)


@pytest.mark.parametrize("source, error, message", [
    ('{"a": 1}', ValueError, "document: neither a run .* nor a segmentation"),
    ('{"seed": 1', ValueError, r"document: not a JSON document \(it ends too early at byte 11\)"),
    (b'{"rows": []}', ValueError, "document: "),
    (5, TypeError, "document: a document's path, its JSON text or its bytes is expected, not int"),
])
def test_bad_documents_are_refused_naming_the_problem(source, error, message):
    with pytest.raises(error, match=message):
        tesselo.load(source)


def test_a_bad_file_and_a_missing_one_name_the_path(tmp_path):
    run = tesselo.experiment(WORDS, 2, seed=1).to_json()
    bad = tmp_path / "run.json"
    bad.write_text(run.replace('"noise":', '"Noise":'))
    with pytest.raises(ValueError) as raised:
        tesselo.load(bad)
    assert str(raised.value) == f'{bad}: "noise" is missing'
    with pytest.raises(FileNotFoundError, match="missing.json"):
        tesselo.load(tmp_path / "missing.json")


def test_reprs_are_one_line_of_the_result():
    run = tesselo.experiment(WORDS, 2, noise=60, seed=12345)
    shard = tesselo.study(WORDS, 2, noise=[0, 100], trials=20, seed=3, shard=(1, 3))
    assert [repr(result) for result in (run, run.hidden, a_paired_study(), shard,
                                        pulses_recognition(), rhythm_segmentation())] == [
        "Run(seed=12345, pattern=2, noise_level=60, count='known', found_word=3)",
        "Layout(count=3, starts=[10, 56, 130], series_ends=[1, 2, 3], samples=<200 samples>)",
        "Study(seed=2026, trials=30, noise=[0, 100, 200], count=('known', 'unknown'))",
        "Study(seed=3, trials=20, noise=[0, 100], count=('known',), shard=(1, 3))",
        "Recognition(N=260, count='unknown', found_word=2, fragments=9, margin=31633622)",
        "Segmentation(N=2940, fragments=24, series=7, total_cost=-363985309.72)",
    ]


def test_one_dtype_for_each_kind_of_value():
    run = tesselo.experiment(WORDS, 2, noise=60, seed=12345)
    found, segmented = pulses_recognition(), rhythm_segmentation()
    int32 = [run.hidden.starts, run.hidden.series_ends, run.hidden.samples, run.estimate.starts,
             run.estimate.series_ends, run.noise, run.observation, found.starts,
             found.series_ends, found.series_letters, found.estimate, found.observation,
             segmented.starts, segmented.letters, segmented.observation, tesselo.alphabet()]
    assert [array.dtype for array in int32] == [np.int32] * len(int32)
    float64 = [segmented.gains, segmented.costs, segmented.estimate]
    assert [array.dtype for array in float64] == [np.float64] * len(float64)


def test_a_recognition_frame_has_a_row_a_fragment():
    frame = tesselo.recognize(str(EXAMPLES / "trace.csv"), EXAMPLES / "words.txt").to_pandas()
    assert list(frame.columns) == ["start", "letter", "series", "word_position"]
    assert frame.values.T.tolist() == [[55, 95, 150, 190, 254, 294, 402, 458, 524, 564],
                                       [3, 3, 3, 3, 11, 11, 16, 16, 16, 16],
                                       [1, 1, 1, 1, 2, 2, 3, 3, 3, 3],
                                       [1, 1, 1, 1, 2, 2, 3, 3, 3, 3]]
    assert list(frame.dtypes) == [np.int32] * 4


@pytest.mark.parametrize("seed, drawn", [
    (lambda: np.random.default_rng(5), 2881021352),
    (lambda: np.random.SeedSequence(5), 16823399),
], ids=["Generator", "SeedSequence"])
def test_a_numpy_seed_gives_one_32_bit_seed_recorded_in_the_result(seed, drawn):
    run = tesselo.experiment(WORDS, 2, noise=60, seed=seed())
    assert run.seed == drawn
    assert run.to_json() == tesselo.experiment(WORDS, 2, noise=60, seed=drawn).to_json()
    study = tesselo.study(WORDS, 2, noise=[0, 100], trials=10, seed=seed())
    assert study.seed == drawn
    assert study.to_json() == tesselo.study(WORDS, 2, noise=[0, 100], trials=10,
                                            seed=drawn).to_json()


# Work with its progress: what it counts comes to `total` at the end.
PROGRESS = {
    "study": (lambda progress: tesselo.study(WORDS, 2, noise=[0, 100], trials=20, seed=3,
                                             count=("known", "unknown"), progress=progress), 80),
    "recognition": (lambda progress: tesselo.recognize(
        str(EXAMPLES / "trace.csv"), EXAMPLES / "words.txt", progress=progress), 4),
    "segmentation": (lambda progress: rhythm_segmentation(progress=progress), 2911),
}


@pytest.mark.parametrize("name", PROGRESS)
def test_progress_reaches_a_callable_and_a_bar_and_changes_nothing(name, capsys):
    work, total = PROGRESS[name]
    calls = []
    result = work(lambda done, whole: calls.append((done, whole)))
    assert calls[-1] == (total, total)
    assert calls == sorted(set(calls)) and {whole for _, whole in calls} == {total}
    assert result.to_json() == work(None).to_json() == work(True).to_json()
    assert f"{total}/{total}" in capsys.readouterr().err


def test_a_progress_callable_that_raises_stops_the_work():
    def enough(done, total):
        raise RuntimeError(f"enough at {done} of {total}")

    with pytest.raises(RuntimeError, match="enough at .* of 400000000"):
        tesselo.study(WORDS, 2, noise=[0, 100], trials=100000000, seed=1,
                      count=("known", "unknown"), progress=enough)
    with pytest.raises(TypeError, match="progress='yes': True, False or a callable"):
        tesselo.study(WORDS, 2, progress="yes")


def test_the_namespace_is_the_api():
    assert dir(tesselo) == sorted(tesselo.__all__)
    assert {"os", "_documents", "_errors", "_tesselo", "np"}.isdisjoint(dir(tesselo))
    assert all(hasattr(tesselo, name) for name in tesselo.__all__)

"""A study's trials: the command's table, kept through pickling and the merge of shards."""

import pickle

import pandas
import pytest

import tesselo
from conftest import WORD_OPTIONS, WORDS, command

STUDY = dict(noise=[0, 90, 150], trials=4, count=("known", "unknown"), seed=41)
STUDY_OPTIONS = ["--noise", "0,90,150", "--trials", "4", "--count", "known,unknown", "--seed",
                 "41", "--quiet"]


def test_a_studys_trials_are_the_commands_table(tmp_path):
    table = tmp_path / "trials.csv"
    command("tesselo-experiment", *WORD_OPTIONS, *STUDY_OPTIONS, "--trials-csv", table)
    expected = pandas.read_csv(table, comment="#")
    study = tesselo.study(WORDS, 2, **STUDY, threads=2)
    pandas.testing.assert_frame_equal(study.trials, expected)
    assert len(expected) == 3 * 4 * 2
    assert list(expected.columns) == ["trial", "noiseLevel", "count", "pattern", "foundWord",
                                      "recognized", "fragmentsFound", "countFound",
                                      "layoutExact", "startError", "margin", "seed"]
    pandas.testing.assert_frame_equal(pickle.loads(pickle.dumps(study)).trials, expected)


def test_merged_shards_that_kept_their_trials_have_the_whole_studys():
    whole = tesselo.study(WORDS, 2, **STUDY)
    shards = [tesselo.study(WORDS, 2, **STUDY, shard=(i, 3), keep_trials=True) for i in (2, 0, 1)]
    pandas.testing.assert_frame_equal(tesselo.merge(shards).trials, whole.trials)
    plain = [tesselo.study(WORDS, 2, **STUDY, shard=(i, 3)) for i in range(3)]
    with pytest.raises(ValueError, match="holds no trial rows"):
        tesselo.merge(plain).trials


def test_a_trial_runs_again_alone_from_its_seed():
    trials = tesselo.study(WORDS, 2, **STUDY).trials
    for _, row in trials.iloc[[3, 13, 22]].iterrows():
        run = tesselo.experiment(WORDS, 2, noise=int(row.noiseLevel), count=row["count"],
                                 seed=int(row.seed))
        assert run.found_word == row.foundWord
        assert run.estimate.count == row.fragmentsFound


def test_a_study_read_from_its_json_has_no_trials():
    study = tesselo.load(tesselo.study(WORDS, 2, **STUDY).to_json())
    with pytest.raises(ValueError, match="holds no trial rows"):
        study.trials

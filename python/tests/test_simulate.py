"""A simulation draws as a run draws: the same signal and truth, and recognizing the signal
gives the run's result."""

import pickle

import numpy as np
import pytest

import tesselo
from conftest import WORDS


@pytest.mark.parametrize("arguments", [
    dict(noise=60, seed=12345),
    dict(noise=150, seed=7, count="unknown", params=600),
    dict(noise=30, seed=99, custom=(30, 330, 380, 45, 80), count="known"),
])
def test_a_simulation_is_the_runs_signal_and_truth(arguments):
    run = tesselo.experiment(WORDS, 2, **arguments)
    simulated = tesselo.simulate(WORDS, 2, **arguments)
    np.testing.assert_array_equal(simulated.signal, run.observation)
    np.testing.assert_array_equal(simulated.hidden.starts, run.hidden.starts)
    np.testing.assert_array_equal(simulated.hidden.series_ends, run.hidden.series_ends)
    np.testing.assert_array_equal(simulated.series_letters, WORDS[1])
    p = simulated.parameters
    found = tesselo.recognize(
        simulated.signal, WORDS, tmin=p["T_min"], tmax=p["T_max"], first_start_max=p["A_plus"],
        last_start_min=p["B_minus"],
        fragments=run.hidden.count if run.count == "known" else None)
    assert found.found_word == run.found_word
    np.testing.assert_array_equal(found.starts, run.estimate.starts)


def test_a_simulation_travels_and_refuses_as_a_run():
    simulated = tesselo.simulate(WORDS, 2, noise=60, seed=1)
    again = pickle.loads(pickle.dumps(simulated))
    assert type(again) is tesselo.Simulation
    np.testing.assert_array_equal(again.signal, simulated.signal)
    assert repr(simulated).startswith("Simulation(seed=1, pattern=2, noise_level=60, fragments=")
    # Its document reads back as a simulation, not as a run that found nothing.
    loaded = tesselo.load(simulated.to_json())
    assert type(loaded) is tesselo.Simulation
    assert loaded.to_json() == simulated.to_json()
    with pytest.raises(tesselo.RefusedError):
        tesselo.simulate(WORDS, noise=60, seed=1)

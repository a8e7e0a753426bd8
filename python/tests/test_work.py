"""Threads, the GIL and Ctrl-C; figures; the alphabet."""

import os
import signal
import threading
import time

import numpy as np
import pytest

import tesselo
from conftest import WORDS, command

LONG_STUDY = dict(noise=[0, 50, 100, 150, 200], trials=2000000, seed=9, count=("known", "unknown"))


def long_recognition():
    """A recognition of some seconds: 1,200,000 samples, 99 words of 6 letters."""
    signal = np.tile(tesselo.experiment(WORDS, 2, params=1200, seed=2).observation, 1000)
    words = np.random.default_rng(1).integers(1, 22, size=(99, 6)).tolist()
    return tesselo.recognize(signal, words)


def test_threads_change_nothing():
    study = tesselo.study(WORDS, 2, noise=[0, 120], trials=40, seed=8, count="known,unknown",
                          threads=1)
    assert tesselo.study(WORDS, 2, noise=[0, 120], trials=40, seed=8, count="known,unknown",
                         threads=3).to_json() == study.to_json()
    run = tesselo.experiment(WORDS, 2, noise=90, params=1200, seed=4)
    one = tesselo.recognize(run.observation, WORDS * 5, threads=1)
    assert tesselo.recognize(run.observation, WORDS * 5, threads=4).to_json() == one.to_json()


def test_the_gil_is_released_while_a_study_runs():
    done = threading.Event()
    worker = threading.Thread(target=lambda: (tesselo.study(WORDS, 2, noise=[0, 200], trials=20000,
                                                            seed=1), done.set()))
    worker.start()
    ticks = 0
    while not done.is_set():
        time.sleep(0.001)
        ticks += 1
    worker.join()
    assert ticks > 10


def _interrupt_after(seconds):
    timer = threading.Timer(seconds, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    return timer


@pytest.mark.parametrize("work", [
    lambda: tesselo.study(WORDS, 2, threads=2, **LONG_STUDY),
    long_recognition,
], ids=["study", "recognition"])
def test_ctrl_c_stops_the_work_and_the_module_goes_on(work):
    _interrupt_after(0.3)
    start = time.monotonic()
    with pytest.raises(KeyboardInterrupt):
        work()
    assert time.monotonic() - start < 30  # the whole work would take minutes
    run = tesselo.experiment(WORDS, 2, noise=60, seed=12345)
    assert run.hidden.starts.tolist() == [10, 56, 130]


def _trace_recognition():
    trace = os.path.join(os.environ.get("TESSELO_EXAMPLES", "examples"), "trace.csv")
    return tesselo.recognize(np.loadtxt(trace, dtype=np.int32), WORDS)


FIGURES = [
    ("run", lambda: tesselo.experiment(WORDS, 2, noise=60, seed=12345), [], {}),
    ("study", lambda: tesselo.study(WORDS, 2, noise=[0, 100, 200], trials=20, seed=3,
                                    count=("known", "unknown")), ["--dpi", "150"], dict(dpi=150)),
    ("recognition", _trace_recognition, ["--without-dictionary"], dict(dictionary=False)),
    ("paper run", lambda: tesselo.experiment(WORDS, 2, noise=60, seed=12345),
     ["--style", "paper", "--rate", "250", "--from", "0.1", "--to", "0.5"],
     dict(style="paper", rate=250, window=(0.1, 0.5))),
    ("paper recognition", _trace_recognition, ["--style", "paper", "--width-in", "3.5",
                                               "--height-in", "2.6", "--dpi", "300"],
     dict(style="paper", size=(1050, 780), dpi=300)),
]

# What a notebook shows: a study's plot, and the others' paper figure at 8 x 4 inches.
NOTEBOOK = dict(style="paper", size=(800, 400), dpi=100)


@pytest.mark.parametrize("make, options, arguments", [f[1:] for f in FIGURES],
                         ids=[f[0] for f in FIGURES])
def test_figures_are_tesselo_figures(make, options, arguments, tmp_path):
    result = make()
    document = result.to_json().encode()
    assert tesselo.figure(result, **arguments) == command("tesselo-figure", *options,
                                                          stdin=document)
    shown = {} if isinstance(result, tesselo.Study) else NOTEBOOK
    assert result._repr_png_() == tesselo.figure(result, **shown)
    tesselo.figure(result, tmp_path / "figure.SVG", **arguments)
    command("tesselo-figure", *options, "-o", tmp_path / "command.svg", stdin=document)
    assert (tmp_path / "figure.SVG").read_bytes() == (tmp_path / "command.svg").read_bytes()
    tesselo.figure(result.to_json(), tmp_path / "figure.pdf", size=(800, 600))
    assert (tmp_path / "figure.pdf").read_bytes().startswith(b"%PDF")


RUN = lambda: tesselo.experiment(WORDS, 2, noise=60, seed=12345)  # noqa: E731
STUDY = lambda: tesselo.study(WORDS, 2, noise=[0, 100], trials=2, seed=3)  # noqa: E731


@pytest.mark.parametrize("make, arguments, message", [
    (RUN, dict(style="print"), 'style=\'print\': "program" or "paper" is expected'),
    (RUN, dict(style="paper", rate=0), "rate=0: give the sampling rate in Hz, above 0"),
    (RUN, dict(style="paper", window=(50, 10)), "window=(50, 10): give (from, to), finite times"),
    (RUN, dict(style="paper", window=(0, 500)),
     "window: it must lie within the signal, which runs from 0 to 199 samples"),
    (RUN, dict(style="paper", rate=100, window=(1, 3)),
     "window: it must lie within the signal, which runs from 0 to 1.99 s"),
    (RUN, dict(rate=100), 'rate and window set the paper figure\'s time axis: give style="paper"'),
    (STUDY, dict(style="paper", rate=100), "rate and window set the time axis of a run"),
], ids=["style", "rate", "order", "outside", "outside in seconds", "program", "study"])
def test_a_paper_figures_time_axis_is_refused_naming_the_argument(make, arguments, message):
    with pytest.raises(ValueError) as raised:
        tesselo.figure(make(), **arguments)
    assert str(raised.value).startswith(message)


def test_the_alphabet_is_the_programs():
    letters = tesselo.alphabet()
    assert letters.shape == (21, 20) and letters.dtype == np.int32
    run = tesselo.experiment(WORDS, 2, noise=70, seed=6)
    own = tesselo.recognize(run.observation, WORDS)
    given = tesselo.recognize(run.observation, WORDS, alphabet=letters, tmin=40, tmax=135)
    assert (given.costs, given.starts.tolist()) == (own.costs, own.starts.tolist())
    assert own.costs != tesselo.recognize(run.observation, WORDS, alphabet=letters[::-1],
                                          tmin=40, tmax=135).costs


def test_help_names_every_argument():
    for function in (tesselo.recognize, tesselo.experiment, tesselo.study, tesselo.figure):
        names = function.__code__.co_varnames[:function.__code__.co_argcount
                                              + function.__code__.co_kwonlyargcount]
        for name in names:
            assert f"{name}:" in function.__doc__ or f"{name}," in function.__doc__, name
    assert tesselo.__version__ == command("tesselo-experiment", "--word", "1", "--trials", "2",
                                          "--json", "--quiet").decode().split('"version":"')[1][:3]

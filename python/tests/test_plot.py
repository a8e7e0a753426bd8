"""Results drawn with matplotlib: the traces are the documents' samples, in samples or seconds
and in sample units or the letters' units; the series' strip; the windows; one's own axes;
refused arguments; and each kind of result rendered to a PNG."""

import json
import os
import subprocess
import sys
from pathlib import Path

import matplotlib
import numpy as np
import pytest

import tesselo
from conftest import EXAMPLES, WORDS

matplotlib.use("Agg")
import matplotlib.pyplot as pyplot  # noqa: E402 (after the backend is chosen)

PULSES, RHYTHM = EXAMPLES / "pulses", EXAMPLES / "rhythm"

# Each kind of result: how it is made, its title, the legend, whether its samples are in the
# letters' units, and its strip's series as (first sample, last sample, letter).
RESULTS = {
    "run": (lambda: tesselo.experiment(WORDS, 2, noise=60, seed=12345),
            "run, seed 12345: pattern 2 found 3", ["observation", "estimate", "hidden"], False,
            [(11, 30, 3), (51, 149, 16)]),
    "own letters": (lambda: tesselo.experiment(WORDS, 2, alphabet=tesselo.alphabet() / 1000,
                                               scale=1000, custom=(115, 65, 180, 40, 135),
                                               noise=0.06, seed=12345),
                    "run, seed 12345: pattern 2 found 3", ["observation", "estimate", "hidden"],
                    True, [(11, 30, 3), (51, 149, 16)]),
    "simulation": (lambda: tesselo.simulate(WORDS, 2, noise=60, seed=12345),
                   "simulation, seed 12345: pattern 2", ["observation", "hidden"], False,
                   [(10, 29, 3), (56, 75, 11), (130, 149, 16)]),
    "recognition": (lambda: tesselo.recognize(str(PULSES / "signal.csv"), PULSES / "words.txt",
                                              alphabet=PULSES / "shapes.csv", tmin=15, tmax=40,
                                              scale=1000),
                    "recognition: found word 2", ["observation", "estimate"], True,
                    [(3, 70, 3), (90, 176, 4), (199, 244, 1)]),
    "segmentation": (lambda: tesselo.segment(str(RHYTHM / "signal.csv"),
                                             alphabet=RHYTHM / "beats.csv",
                                             grammar=RHYTHM / "rhythm.txt", tmin=50, tmax=165,
                                             gain=(0.5, 1.5, 0.1), pause=600, scale=1000),
                     "segmentation: 24 fragments in 7 series", ["observation", "estimate"], True,
                     [(40, 409, 1), (439, 468, 2), (578, 929, 1), (971, 1000, 2),
                      (1115, 2153, 1), (2199, 2228, 2), (2353, 2909, 1)]),
}

_made = {}


def result_of(name):
    """The result of that name, made once for the module."""
    if name not in _made:
        _made[name] = RESULTS[name][0]()
    return _made[name]


def recorded(name):
    """What the result's document records: its traces by legend label (in sample units), its
    scale and its fragments' starts."""
    document = json.loads(result_of(name).to_json())
    if "recognition" in document:
        return ({"observation": document["observable"],
                 "estimate": document["estimation"]["samples"]},
                document["recognition"]["scale"], document["estimation"]["starts"])
    if "source" in document:
        return ({"observation": document["observation"], "estimate": document["estimate"]},
                document["source"]["scale"], document["fragments"]["starts"])
    scale = document.get("alphabet", {}).get("scale", 1)
    traces = {"observation": document["observable"],
              "estimate": document["estimation"]["samples"],
              "hidden": document["unobservable"]["samples"]}
    if name == "simulation":
        del traces["estimate"]
        return traces, scale, document["unobservable"]["starts"]
    return traces, scale, document["estimation"]["starts"]


@pytest.fixture(autouse=True)
def no_figures_left():
    yield
    pyplot.close("all")


def traces(ax):
    return {line.get_label(): line for line in ax.get_lines()}


def strip(ax):
    """The strip's series as (begin, end, letter text, letter's x) and its start ticks' x."""
    spans = [patch for patch in ax.patches if patch.get_gid() == "series"]
    letters = [text for text in ax.texts if text.get_gid() == "letter"]
    assert len(spans) == len(letters)
    (ticks,) = [c for c in ax.collections if c.get_gid() == "starts"]
    return ([(span.get_x(), span.get_x() + span.get_width(), text.get_text(),
              text.get_position()[0]) for span, text in zip(spans, letters)],
            [segment[0][0] for segment in ticks.get_segments()])


@pytest.mark.parametrize("name", RESULTS)
@pytest.mark.parametrize("rate", [None, 250])
def test_the_traces_and_the_strip_are_the_documents(name, rate):
    _, title, legend, in_letter_units, series = RESULTS[name]
    samples, scale, starts = recorded(name)
    assert (scale != 1) == in_letter_units
    ax = tesselo.plot(result_of(name), rate=rate)

    lines = traces(ax)
    assert list(lines) == legend
    n = len(samples["observation"])
    for label, line in lines.items():
        expected = np.asarray(samples[label]) / scale if in_letter_units else samples[label]
        np.testing.assert_array_equal(line.get_ydata(), expected)
        np.testing.assert_array_equal(line.get_xdata(), np.arange(n) / (rate or 1))
    assert [text.get_text() for text in ax.get_legend().get_texts()] == legend
    assert ax.get_title(loc="left") == title
    assert ax.get_xlabel() == ("time (s)" if rate else "time (samples)")
    assert ax.get_ylabel() == ("amplitude (the letters' units)" if in_letter_units
                               else "amplitude (samples)")
    assert ax.get_xlim() == (0, (n - 1) / (rate or 1))

    spans, ticks = strip(ax)
    per = rate or 1
    # (A span's end is its begin plus its width, to a rounding in seconds.)
    assert [(begin, end, int(letter)) for begin, end, letter, _ in spans] == [
        (first / per, pytest.approx(last / per, rel=1e-12), letter)
        for first, last, letter in series]
    assert all(begin < x < end for begin, end, _, x in spans)
    assert ticks == [start / per for start in starts]


def test_the_paper_style_tells_the_traces_apart_without_colour():
    lines = traces(tesselo.plot(result_of("run")))
    assert [matplotlib.colors.to_hex(line.get_color()) for line in lines.values()] == [
        "#999999", "#0072b2", "#d55e00"]
    assert [line.get_linestyle() for line in lines.values()] == ["-", "-", "--"]
    assert lines["observation"].get_linewidth() < lines["estimate"].get_linewidth()


@pytest.mark.parametrize("name", RESULTS)
def test_the_y_limits_hold_every_sample_above_the_strip(name):
    ax = tesselo.plot(result_of(name))
    low, high = ax.get_ylim()
    values = np.concatenate([line.get_ydata() for line in ax.get_lines()])
    assert low < values.min() and values.max() < high
    # The least sample stands above the strip (its spans and ticks reach 0.14 of the height),
    # and so do the y ticks; the greatest is within a tenth of the range of the top.
    assert (values.min() - low) / (high - low) > 0.14
    assert (ax.get_yticks() - low).min() / (high - low) > 0.14
    assert (high - values.max()) / (high - low) < 0.1


# A window: the result, the rate, the window, and the samples it shows.
WINDOWS = [
    ("run", None, (100, 199), (100, 199)),
    ("run", None, (64, 65), (64, 65)),  # the hidden sequence above the observation
    ("simulation", None, (55.5, 80.25), (55, 81)),
    ("segmentation", 250, (1.0, 3.0), (250, 750)),
    ("recognition", 100, (0.5, 1.2), (50, 120)),
]


@pytest.mark.parametrize("name, rate, window, shown", WINDOWS)
def test_a_window_sets_the_x_limits_and_the_y_limits_fit_its_samples(name, rate, window, shown):
    ax = tesselo.plot(result_of(name), rate=rate, window=window)
    assert ax.get_xlim() == window
    low, high = ax.get_ylim()
    inside = np.concatenate([line.get_ydata()[shown[0]:shown[1] + 1] for line in ax.get_lines()])
    assert low < inside.min() and inside.max() < high
    assert (high - inside.max()) / (high - low) < 0.1
    # The letter of every series the window shows stands within the window.
    spans, _ = strip(ax)
    seen = [x for begin, end, _, x in spans if begin < window[1] and end > window[0]]
    assert seen and all(window[0] <= x <= window[1] for x in seen)


def test_a_window_of_the_quiet_end_is_not_scaled_to_the_peaks_elsewhere():
    run = result_of("run")
    everything = tesselo.plot(run).get_ylim()
    quiet = tesselo.plot(run, window=(160, 199)).get_ylim()
    assert quiet[1] < everything[1] and run.observation.max() > quiet[1]


def test_it_draws_on_the_axes_given_and_leaves_the_others_alone():
    figure, (left, right) = pyplot.subplots(1, 2)
    (mine,) = left.plot([0, 100], [5, 5], label="mine")
    assert tesselo.plot(result_of("run"), left) is left
    before = ([line.get_ydata().copy() for line in left.get_lines()], left.get_xlim(),
              left.get_ylim(), left.get_title(loc="left"), len(left.patches))
    assert tesselo.plot(result_of("recognition"), ax=right, window=(0, 100)) is right
    assert figure.axes == [left, right]
    assert left.get_lines()[0] is mine
    after = ([line.get_ydata() for line in left.get_lines()], left.get_xlim(), left.get_ylim(),
             left.get_title(loc="left"), len(left.patches))
    assert all(np.array_equal(a, b) for a, b in zip(before[0], after[0]))
    assert before[1:] == after[1:]
    assert right.get_title(loc="left") == "recognition: found word 2"
    assert pyplot.get_fignums() == [figure.number]


def test_without_axes_it_makes_a_figure_of_8_by_4_inches():
    ax = tesselo.plot(result_of("simulation"))
    assert tuple(ax.figure.get_size_inches()) == (8, 4) and ax.figure.dpi == 100
    assert ax.figure.axes == [ax]


@pytest.mark.parametrize("form", ["result", "json", "bytes", "path", "path text"])
def test_a_document_draws_as_its_result(form, tmp_path):
    found = result_of("recognition")
    path = tmp_path / "recognition.json"
    path.write_text(found.to_json())
    source = {"result": found, "json": found.to_json(), "bytes": found.to_json().encode(),
              "path": path, "path text": str(path)}[form]
    ax = tesselo.plot(source)
    expected = tesselo.plot(found)
    assert ax.get_title(loc="left") == expected.get_title(loc="left")
    for line, wanted in zip(ax.get_lines(), expected.get_lines(), strict=True):
        np.testing.assert_array_equal(line.get_ydata(), wanted.get_ydata())
    assert strip(ax) == strip(expected)


# Refused arguments: the call's arguments, the error and its message.
REFUSALS = [
    (dict(style="x"), ValueError, "style='x': \"paper\" is expected"),
    (dict(style="Paper"), ValueError, "style='Paper': \"paper\" is expected"),
    (dict(rate=0), ValueError, "rate=0: a positive number of samples per second is expected"),
    (dict(rate=-250.0), ValueError, "rate=-250.0: a positive number"),
    (dict(rate=float("nan")), ValueError, "rate=nan: a positive number"),
    (dict(rate="fast"), TypeError, "rate='fast': a number of samples per second is expected, "
                                   "not str"),
    (dict(rate=True), TypeError, "rate=True: a number of samples per second is expected"),
    (dict(window=(50, 50)), ValueError, r"window=\(50, 50\): from 50 is not below to 50"),
    (dict(window=[120, 20]), ValueError, r"window=\[120, 20\]: from 120 is not below to 20"),
    (dict(window=(0, 50, 100)), ValueError, r"window=\(0, 50, 100\): a pair \(from, to\)"),
    (dict(window=(0, float("inf"))), ValueError, "window=.*: finite numbers are expected"),
    (dict(window=100), TypeError, r"window=100: a pair \(from, to\) is expected, not int"),
    (dict(window=("a", "b")), TypeError, "window=.*: numbers are expected, not str"),
    (dict(ax="left"), TypeError, "ax='left': a matplotlib Axes is expected, not str"),
]


@pytest.mark.parametrize("arguments, error, message", REFUSALS)
def test_refused_arguments_name_themselves_and_draw_nothing(arguments, error, message):
    with pytest.raises(error, match=message):
        tesselo.plot(result_of("run"), **arguments)
    assert pyplot.get_fignums() == []


@pytest.mark.parametrize("result, error, message", [
    (lambda: tesselo.study(WORDS, 2, noise=[0, 60], seed=1), TypeError,
     "result: a Run, a Simulation, a Recognition, a Segmentation, or a document's path or JSON "
     "text is expected, not Study"),
    (lambda: 42, TypeError, "result: .* is expected, not int"),
    (lambda: tesselo.alphabet(), TypeError, "result: .* is expected, not ndarray"),
    (lambda: '{"seed": 1}', ValueError, "document: "),
    (lambda: "no-such-run.json", FileNotFoundError, "no-such-run.json"),
])
def test_results_of_other_kinds_are_refused(result, error, message):
    with pytest.raises(error, match=message):
        tesselo.plot(result())
    assert pyplot.get_fignums() == []


def test_the_package_imports_without_matplotlib():
    # matplotlib is looked for at the first call only.
    code = ("import sys; sys.modules['matplotlib'] = None; import tesselo\n"
            "assert 'plot' in tesselo.__all__\n"
            "try:\n    tesselo.plot(None)\nexcept ImportError:\n    print('ImportError')\n")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env=dict(os.environ), check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "ImportError\n"


@pytest.mark.parametrize("name", RESULTS)
def test_each_kind_renders_to_a_png(name, tmp_path):
    ax = tesselo.plot(result_of(name), rate=250 if name == "segmentation" else None)
    file_name = name.replace(" ", "-") + ".png"
    paths = [tmp_path / file_name]
    # TESSELO_PLOTS names a folder to keep the pictures in, to look at them.
    if os.environ.get("TESSELO_PLOTS"):
        Path(os.environ["TESSELO_PLOTS"]).mkdir(parents=True, exist_ok=True)
        paths.append(Path(os.environ["TESSELO_PLOTS"]) / file_name)
    for path in paths:
        ax.figure.savefig(path)
        data = path.read_bytes()
        assert data[:8] == b"\x89PNG\r\n\x1a\n"
        width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
        assert (width, height) == (800, 400)

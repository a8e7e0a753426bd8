"""A result drawn with matplotlib in a paper style, onto one's own axes or a new figure."""

import math
import numbers
import os
from collections import namedtuple

import numpy as np

from ._documents import Recognition, Run, Segmentation, Simulation

# Colours of the Okabe-Ito palette, told apart by colour-blind readers; in grey print the
# estimate is the dark line, the hidden sequence the dashed one and the observation the light
# thin one.
_OBSERVATION = "#999999"
_ESTIMATE = "#0072B2"
_HIDDEN = "#D55E00"
_TINTS = ("#C6E2F5", "#F8E0B0")  # sky blue and orange, lightened: the series in turn
_TICKS = "#333333"

# The strip of the series under the traces, in fractions of the axes' height from its bottom:
# the series' spans, the ticks of the fragments' starts above them, and where the traces'
# room begins.
_SPANS = (0.03, 0.11)
_STARTS = (0.11, 0.14)
_TRACES = 0.17
# The room left above and below the samples, a fraction of their range.
_MARGIN = 0.05

# What a result draws: its title, the scale its samples were read with, the letters' length,
# the observation, the estimate and the hidden sequence (None for none), the starts of the
# fragments whose series the strip shows and those series, each (letter, first, last) with
# the fragments counted from 1.
_Drawing = namedtuple("_Drawing", "title scale q observation estimate hidden starts series")


def _series_of(series_ends, letters):
    """The series (letter, first, last) of a layout's series ends and its series' letters."""
    firsts = [1, *(int(end) + 1 for end in series_ends[:-1])]
    return [(int(letter), first, int(last))
            for letter, first, last in zip(letters, firsts, series_ends)]


def _drawing(result):
    """What ``result`` draws; TypeError naming it for a result of another kind."""
    if isinstance(result, Run):
        found = result.found_word
        estimate = result.estimate
        letters = result.words[found - 1] if found else []
        return _Drawing(
            f"run, seed {result.seed}: pattern {result.pattern} found {found or 'none'}",
            (result.alphabet or {}).get("scale", 1), result.parameters["q"], result.observation,
            estimate.samples, result.hidden.samples, estimate.starts,
            _series_of(estimate.series_ends, letters))
    if isinstance(result, Simulation):
        hidden = result.hidden
        return _Drawing(
            f"simulation, seed {result.seed}: pattern {result.pattern}",
            (result.alphabet or {}).get("scale", 1), result.parameters["q"], result.observation,
            None, hidden.samples, hidden.starts,
            _series_of(hidden.series_ends, result.series_letters))
    if isinstance(result, Recognition):
        return _Drawing(
            f"recognition: found word {result.found_word}", result.scale,
            result.parameters["q"], result.observation, result.estimate, None, result.starts,
            _series_of(result.series_ends, result.series_letters))
    if isinstance(result, Segmentation):
        series = result.series
        return _Drawing(
            f"segmentation: {len(result.starts)} fragments in {len(series)} series",
            result.scale, result.bounds["q"], result.observation, result.estimate, None,
            result.starts, [tuple(map(int, one)) for one in series])
    raise TypeError(
        "result: a Run, a Simulation, a Recognition, a Segmentation, or a document's path or "
        f"JSON text is expected, not {type(result).__name__}"
    )


def _rate_of(rate):
    """The samples per second, or None for an axis in samples."""
    if rate is None:
        return None
    if isinstance(rate, bool) or not isinstance(rate, numbers.Real):
        raise TypeError(
            f"rate={rate!r}: a number of samples per second is expected, not "
            f"{type(rate).__name__}"
        )
    if not (math.isfinite(rate) and rate > 0):
        raise ValueError(f"rate={rate!r}: a positive number of samples per second is expected")
    return float(rate)


def _window_of(window):
    """The shown span (from, to) as two floats, or None for the whole signal."""
    if window is None:
        return None
    if isinstance(window, (str, bytes)) or not hasattr(window, "__len__"):
        raise TypeError(f"window={window!r}: a pair (from, to) is expected, not "
                        f"{type(window).__name__}")
    if len(window) != 2:
        raise ValueError(f"window={window!r}: a pair (from, to) is expected")
    for value in window:
        if isinstance(value, bool) or not isinstance(value, numbers.Real):
            raise TypeError(f"window={window!r}: numbers are expected, not "
                            f"{type(value).__name__}")
        if not math.isfinite(value):
            raise ValueError(f"window={window!r}: finite numbers are expected")
    low, high = (float(value) for value in window)
    if not low < high:
        raise ValueError(f"window={window!r}: from {window[0]!r} is not below to {window[1]!r}")
    return (low, high)


def _limits(traces, shown):
    """The room of the traces, (bottom, top), that holds the samples of ``traces`` from index
    shown[0] to shown[1] with a margin, and the y limits, that add the strip below it."""
    values = np.concatenate([trace[shown[0]:shown[1] + 1] for trace in traces])
    bottom, top = float(values.min()), float(values.max())
    margin = _MARGIN * (top - bottom) or _MARGIN * abs(top) or 1.0
    bottom, top = bottom - margin, top + margin
    return (bottom, top), (bottom - (top - bottom) * _TRACES / (1 - _TRACES), top)


def plot(result, ax=None, *, style="paper", rate=None, window=None):
    """Draws a result with matplotlib in a paper style and returns the axes, to be composed
    with one's own plots.

    result: a Run or a Simulation (``experiment``, ``simulate``), a Recognition (``recognize``)
        or a Segmentation (``segment``), or a document as ``load`` reads it (its path, its JSON
        text or its bytes).
    ax: the matplotlib axes to draw on; by default a new figure of 8 x 4 inches at 100 dpi.
    style: "paper", the only style so far: the observation as a thin grey line, the estimate
        over it in blue and the hidden sequence (of a run or a simulation) in dashed
        vermilion, colours of the Okabe-Ito palette that colour-blind readers and grey print
        tell apart; a legend; and under the traces a strip of the series, each a span in one
        of two light tints labelled with its letter (from 1), with a tick at each fragment's
        start. A run's strip shows its estimate's series, a simulation's its hidden series.
    rate: samples per second: time in seconds on x (sample / rate); by default in samples,
        counted from 0. The samples are in the letters' units (divided by the scale) when the
        result records a scale other than 1, in sample units otherwise.
    window: (from, to), the span of time shown (in samples, or in seconds with ``rate``), set
        as the x limits; the y limits hold the samples within it. By default the whole signal.

    Returns the axes. matplotlib is imported on the first call. Raises TypeError for a result of
    another kind or values of the wrong kind, ValueError for a style other than "paper", a rate
    that is not positive or a window whose from is not below its to, each naming the argument.
    """
    if style != "paper":
        raise ValueError(f'style={style!r}: "paper" is expected')
    rate = _rate_of(rate)
    window = _window_of(window)
    import matplotlib.axes
    from matplotlib.collections import LineCollection
    from matplotlib.patches import Rectangle

    if ax is not None and not isinstance(ax, matplotlib.axes.Axes):
        raise TypeError(f"ax={ax!r}: a matplotlib Axes is expected, not {type(ax).__name__}")
    if isinstance(result, (str, bytes, bytearray, os.PathLike)):
        from . import load

        result = load(result)
    drawing = _drawing(result)

    per_second = rate or 1.0
    scaled = drawing.scale not in (None, 1)

    def y(samples):
        return samples / drawing.scale if scaled else samples

    observation = y(drawing.observation)
    size = len(observation)
    x = np.arange(size) / rate if rate else np.arange(size)
    if ax is None:
        import matplotlib.pyplot as pyplot

        _, ax = pyplot.subplots(figsize=(8, 4), dpi=100, layout="constrained")

    traces, handles = [observation], []
    handles += ax.plot(x, observation, color=_OBSERVATION, linewidth=0.8, label="observation")
    if drawing.estimate is not None and len(drawing.estimate):  # a run that found no word has none
        traces.append(y(drawing.estimate))
        handles += ax.plot(x, traces[-1], color=_ESTIMATE, linewidth=1.4, label="estimate")
    if drawing.hidden is not None:
        traces.append(y(drawing.hidden))
        handles += ax.plot(x, traces[-1], color=_HIDDEN, linewidth=1.2, linestyle=(0, (4, 2)),
                           label="hidden")

    # The strip: x in the data's units, y in the axes' fractions.
    strip = ax.get_xaxis_transform()
    starts = np.asarray(drawing.starts)
    for number, (letter, first, last) in enumerate(drawing.series):
        begin = starts[first - 1] / per_second
        end = (starts[last - 1] + drawing.q - 1) / per_second
        ax.add_patch(Rectangle((begin, _SPANS[0]), end - begin, _SPANS[1] - _SPANS[0],
                               transform=strip, facecolor=_TINTS[number % 2], edgecolor="none",
                               gid="series", label="_series"))
        # The letter in the middle of what the window shows of the span.
        seen = (max(begin, window[0]), min(end, window[1])) if window else (begin, end)
        middle = sum(seen) / 2 if seen[0] <= seen[1] else (begin + end) / 2
        ax.text(middle, sum(_SPANS) / 2, str(letter), transform=strip, ha="center",
                va="center", fontsize=8, clip_on=True, gid="letter")
    ticks = LineCollection([[(start / per_second, _STARTS[0]), (start / per_second, _STARTS[1])]
                            for start in starts], transform=strip, colors=_TICKS,
                           linewidths=0.8, gid="starts", label="_starts")
    ax.add_collection(ticks, autolim=False)

    if window is None:
        ax.set_xlim(0, x[-1])
        shown = (0, size - 1)
    else:
        ax.set_xlim(*window)
        shown = (max(0, math.floor(window[0] * per_second)),
                 min(size - 1, math.ceil(window[1] * per_second)))
        if shown[0] > shown[1]:  # a window beside the signal
            shown = (0, size - 1)
    room, limits = _limits(traces, shown)
    ax.set_ylim(*limits)
    # The y ticks and the left spine along the traces' room alone, not beside the strip.
    ax.set_yticks([tick for tick in ax.yaxis.get_major_locator().tick_values(*room)
                   if room[0] <= tick <= room[1]])
    ax.spines["left"].set_bounds(*room)

    ax.set_xlabel("time (s)" if rate else "time (samples)")
    ax.set_ylabel("amplitude (the letters' units)" if scaled else "amplitude (samples)")
    ax.set_title(drawing.title, loc="left", fontsize=10)
    ax.legend(handles=handles, loc="lower right", bbox_to_anchor=(1, 1), ncol=len(handles),
              frameon=False, fontsize=9, borderaxespad=0.2, handlelength=2.5)
    for side in ("top", "right"):
        ax.spines[side].set_visible(False)
    return ax

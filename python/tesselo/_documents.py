"""The results of the tesselo package: a run, a study, a recognition and a segmentation, each with
the document that the commands write for it."""

import json
from collections import namedtuple

import numpy as np

from . import _tesselo


class Layout(namedtuple("Layout", ["count", "starts", "series_ends", "samples"])):
    """A sequence of fragments: how many, the sample index where each starts, the index of the
    last fragment of each series (counted from 1, as the documents count them), and the
    sequence's samples; the arrays are int32 numpy arrays."""

    __slots__ = ()

    def __repr__(self):
        return (
            f"Layout(count={self.count}, starts={self.starts.tolist()}, "
            f"series_ends={self.series_ends.tolist()}, samples=<{len(self.samples)} samples>)"
        )


def _layout(part):
    return Layout(
        part["count"],
        np.asarray(part["starts"], dtype=np.int32),
        np.asarray(part["seriesEnds"], dtype=np.int32),
        np.asarray(part["samples"], dtype=np.int32),
    )


def _loaded(text):
    """The result of the document in ``text`` (its JSON text or bytes): a Run, a Simulation, a
    Study (a shard's too), a Recognition or a Segmentation. ValueError saying what is wrong in it."""
    kind, *parts = _tesselo._load(text)
    return _RESULTS[kind](*parts)


class _Travelling:
    """A result that pickles as its document, and so crosses to other processes."""

    def __reduce__(self):
        return (_loaded, (self.to_json(),))


class _Document(_Travelling):
    """A result that holds the JSON document the commands write for it."""

    def __init__(self, text):
        self._text = text
        self._parsed = None

    @property
    def _document(self):
        if self._parsed is None:
            self._parsed = json.loads(self._text)
        return self._parsed

    def to_json(self):
        """The JSON document, exactly as the command writes it for the same input."""
        return self._text

    def _repr_png_(self):
        from . import figure

        return figure(self)


def _paper_png(result):
    """How a notebook shows a run, a simulation, a recognition or a segmentation: the paper
    figure at 8 x 4 inches and 100 dpi."""
    from . import figure

    return figure(result, style="paper", size=(800, 400), dpi=100)


class _Generated(_Document):
    """What a run's document records of its generated series: the seed, the parameters, the
    count mode, the noise level, the pattern, the hidden series, the noise, the observation and
    the words."""

    seed = property(lambda self: self._document["seed"])
    parameters = property(lambda self: dict(self._document["parameters"]))
    count = property(lambda self: self._document["count"])
    noise_level = property(lambda self: self._document["noiseLevel"])
    pattern = property(lambda self: self._document["pattern"])
    hidden = property(lambda self: _layout(self._document["unobservable"]))
    noise = property(lambda self: np.asarray(self._document["noise"], dtype=np.int32))
    observation = property(lambda self: np.asarray(self._document["observable"], dtype=np.int32))
    words = property(lambda self: [list(w) for w in self._document["dictionary"]])
    _repr_png_ = _paper_png
    # The letters of one's own as the document records them ({"source", "scale", "letters"},
    # the letters in whole samples), or None for the program's.
    alphabet = property(lambda self: self._document.get("alphabet"))


class Simulation(_Generated):
    """A run's series generated and observed with the run's draws, and no word sought: the
    signal and its truth, for one's own estimation (``tesselo.simulate``).

    Fields: those of a Run before its estimate: ``seed``, ``parameters``, ``count``,
    ``noise_level``, ``pattern``, ``hidden`` (the truth: a Layout of count, starts, series_ends,
    samples), ``series_letters`` (the pattern word's letters, one per series), ``noise``,
    ``observation`` (also ``signal``) and ``words``.
    """

    signal = property(lambda self: self.observation)
    series_letters = property(
        lambda self: np.asarray(self.words[self.pattern - 1], dtype=np.int32))

    def __repr__(self):
        return (
            f"Simulation(seed={self.seed}, pattern={self.pattern}, "
            f"noise_level={self.noise_level}, fragments={self.hidden.count})"
        )



class Run(_Generated):
    """One run of the experiment, as ``tesselo-experiment --json`` records it.

    Fields: ``seed`` (the random source's seed: the same options and seed repeat the run),
    ``parameters`` (a dict of N, q, T_min, T_max, M_min, M_max, A_minus, A_plus, B_minus, B),
    ``count`` ("known" or "unknown"), ``noise_level`` (the noise's standard deviation in the
    letters' units: sample units for the program's letters, which reach 139), ``alphabet`` (one's
    own letters as recorded: a dict of source, scale and letters in whole samples; None for the
    program's), ``pattern`` (the hidden word's number, from 1), ``hidden`` and ``estimate`` (each a
    Layout: count, starts, series_ends, samples), ``noise`` and ``observation`` (numpy arrays of
    N samples), ``found_word`` (0 for none), ``costs`` (each word's cost: the squared
    distance of its best placement to the observation less the observation's energy, so usually
    negative; None for a word that could not be placed), ``nsr`` and ``all_nsr`` (the noise-to-signal ratios over the fragments
    and over the whole sequence, None when undefined) and ``words``. ``to_json()`` gives the
    document; a notebook shows the run's figure.
    """

    estimate = property(lambda self: _layout(self._document["estimation"]))
    found_word = property(lambda self: self._document["foundWord"])
    costs = property(lambda self: list(self._document["costs"]))
    nsr = property(lambda self: self._document["nsr"])
    all_nsr = property(lambda self: self._document["allNsr"])

    def __repr__(self):
        return (
            f"Run(seed={self.seed}, pattern={self.pattern}, noise_level={self.noise_level}, "
            f"count={self.count!r}, found_word={self.found_word})"
        )


class Study(_Document):
    """A study, as ``tesselo-experiment`` writes it with ``--json`` and ``--csv``, or one shard of
    it (``shard`` is then (I, K)), to be merged with ``tesselo.merge``.

    Fields: ``seed``, ``definition`` (a dict: the program, its version, the parameters, the count
    modes, the noise levels, the trials per level, the words, the pattern and, for one's own
    letters, the alphabet), ``rows`` (a list
    of dicts, one per noise level and count mode, named as the CSV's columns) and ``shard``.
    ``to_json()``, ``to_csv()`` and ``to_pandas()`` give the rows; a notebook shows the plot.
    """

    def __init__(self, text, csv=None, shard=None, trials=None):
        super().__init__(text)
        self._csv = csv
        self.shard = shard
        self._trials = trials

    def __reduce__(self):
        return (Study, (self._text, self._csv, self.shard, self._trials))

    @property
    def trials(self):
        """Each estimation of each trial, a pandas DataFrame of one row per trial and count mode
        in the study's order, its columns those of ``tesselo-experiment --trials-csv``: the
        trial (from 0), its noise level and count mode, the pattern and the word found, whether
        it was recognized, the number of fragments found and whether it is the hidden one,
        whether the layout is exact, the mean start error, the margin between the best two
        words' costs, and the seed that runs the trial again alone (``experiment(seed=...)``
        at its noise level and count mode)."""
        import io

        import pandas

        if self._trials is None:
            raise ValueError(
                "the study holds no trial rows: a study run by tesselo.study or merged from "
                "shards run with keep_trials=True has them; a study read from its JSON has not"
            )
        return pandas.read_csv(io.StringIO(self._trials), comment="#")

    seed = property(lambda self: self._document["seed"])
    definition = property(lambda self: dict(self._document["study"]))

    @property
    def rows(self):
        """The rows, each a dict named as the CSV's columns."""
        self._refuse_shard("rows")
        return [dict(row) for row in self._document["rows"]]

    def to_csv(self):
        """The CSV, exactly as ``tesselo-experiment --csv`` writes it."""
        self._refuse_shard("to_csv()")
        return self._csv

    def to_pandas(self):
        """The rows as a pandas DataFrame, its columns in the CSV's order."""
        import pandas

        self._refuse_shard("to_pandas()")
        header = next(line for line in self._csv.splitlines() if not line.startswith("#"))
        return pandas.DataFrame(self.rows, columns=header.split(","))

    def _repr_png_(self):
        return None if self.shard else super()._repr_png_()

    def _refuse_shard(self, what):
        if self.shard:
            raise ValueError(
                f"{what}: a shard's result holds sums, not rows: merge the shards first "
                "(tesselo.merge)"
            )

    def __repr__(self):
        d = self._document["study"]
        part = f", shard={self.shard}" if self.shard else ""
        return (
            f"Study(seed={self.seed}, trials={d['trials']}, noise={d['noiseLevels']}, "
            f"count={tuple(d['counts'])}{part})"
        )


class Recognition(_Travelling):
    """The recognition of a signal, as ``tesselo-recognize --json`` records it.

    Fields: ``found_word`` (the word of least cost, from 1), ``count`` ("known" or "unknown"),
    ``fragments`` (the estimate's number of fragments), ``costs`` (each word's cost: the squared
    distance of its best placement to the signal less the signal's energy, in squared sample
    units after scaling, so usually negative; None for a word that could not be placed),
    ``ranking`` ((word, cost) pairs, least cost first), ``margin`` (the second least cost less
    the least; None with one word placed), ``starts`` (each fragment's first sample),
    ``series_ends`` (the last fragment of each series, counted from 1) and ``series_letters``
    (each series' letter), ``estimate`` and ``observation`` (the samples, after scaling),
    ``residual_sum_of_squares``, ``nsr`` and ``all_nsr`` (the residual's noise-to-signal ratios
    over the fragments and over the whole signal), ``parameters`` (a dict of N, q, T_min, T_max,
    M_min, M_max, A_minus, A_plus, B_minus, B), ``words`` and ``scale``. The arrays are int32
    numpy arrays. ``to_json()`` gives the document, ``to_pandas()`` the fragments; a notebook
    shows the figure.
    """

    _FIELDS = (
        "found_word count fragments costs ranking margin starts series_ends series_letters "
        "estimate observation residual_sum_of_squares nsr all_nsr parameters words scale"
    ).split()

    def __init__(self, core):
        self._core = core

    def __getattr__(self, name):
        if name in Recognition._FIELDS:
            return getattr(self._core, name)
        raise AttributeError(name)

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(Recognition._FIELDS))

    def to_json(self):
        """The JSON document, exactly as ``tesselo-recognize --json`` writes it for the same
        input (the observation and the alphabet named by their files, or "array")."""
        return self._core.to_json()

    def to_pandas(self):
        """The fragments as a pandas DataFrame, one row a fragment: start, letter, series (its
        series' number, from 1) and word_position (the place of its series' letter in the found
        word, from 1)."""
        import pandas

        ends = self.series_ends
        series = np.repeat(np.arange(1, len(ends) + 1, dtype=np.int32), np.diff(ends, prepend=0))
        return pandas.DataFrame({"start": self.starts, "letter": self.series_letters[series - 1],
                                 "series": series, "word_position": series})

    _repr_png_ = _paper_png

    def __repr__(self):
        return (
            f"Recognition(N={self.parameters['N']}, count={self.count!r}, "
            f"found_word={self.found_word}, fragments={self.fragments}, margin={self.margin})"
        )


class Segmentation(_Travelling):
    """The segmentation of a signal by a grammar of letters, as ``tesselo-recognize --grammar
    --json`` records it: the sequence of fragments of least total cost whose letters follow
    the grammar.

    Fields, one value a fragment in order: ``starts`` (each fragment's first sample),
    ``letters`` (its letter, from 1), ``gains`` (the gain its letter is multiplied by) and
    ``costs`` (its cost, the sum of (g w[j])^2 - 2 g w[j] x[start + j] over its samples: the
    squared distance of the gained letter to the signal there less the signal's energy there,
    so usually negative);
    ``series`` ((letter, first, last) of each run of one letter, the fragments counted from
    1); ``total_cost`` (the fragments' costs summed); ``estimate`` and ``observation`` (the
    samples, after scaling; the estimate is the gained letters, zero elsewhere);
    ``residual_sum_of_squares``, ``nsr`` and ``all_nsr`` (the residual's noise-to-signal ratios
    over the fragments and over the whole signal, None without a value); ``bounds`` (a dict of
    N, q, T_min, T_max, A_plus, B_minus, B and pause) and ``scale``. The arrays are numpy arrays:
    int32 for starts, letters and the observation, float64 for gains, costs and the estimate.
    ``to_json()`` and ``to_csv()`` give the command's document and table, ``to_pandas()`` the
    fragments; a notebook shows the figure.
    """

    _FIELDS = (
        "starts letters gains costs series total_cost estimate observation "
        "residual_sum_of_squares nsr all_nsr bounds scale"
    ).split()

    def __init__(self, core):
        self._core = core

    def __getattr__(self, name):
        if name in Segmentation._FIELDS:
            return getattr(self._core, name)
        raise AttributeError(name)

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(Segmentation._FIELDS))

    def to_json(self):
        """The JSON document, exactly as ``tesselo-recognize --grammar ... --json`` writes it
        for the same input (the observation and the alphabet named by their files, or
        "array")."""
        return self._core.to_json()

    def to_csv(self):
        """The fragments as CSV, exactly as ``tesselo-recognize --grammar ... --csv`` writes
        them."""
        return self._core.to_csv()

    def to_pandas(self):
        """The fragments as a pandas DataFrame, one row a fragment: start, letter, gain, cost
        and series (its series' number, from 1)."""
        import pandas

        series = np.zeros(len(self.starts), dtype=np.int32)
        for number, (_, first, last) in enumerate(self.series, start=1):
            series[first - 1:last] = number
        return pandas.DataFrame({"start": self.starts, "letter": self.letters,
                                 "gain": self.gains, "cost": self.costs, "series": series})

    _repr_png_ = _paper_png

    def __repr__(self):
        return (
            f"Segmentation(N={self.bounds['N']}, fragments={len(self.starts)}, "
            f"series={len(self.series)}, total_cost={self.total_cost:.12g})"
        )


_RESULTS = {
    "run": Run,
    "simulation": Simulation,
    "study": Study,
    "shard": lambda text, index, count: Study(text, shard=(index, count)),
    "recognition": Recognition,
    "segmentation": Segmentation,
}

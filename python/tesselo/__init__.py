"""Tesselo from Python: the recognition of quasi-periodic sequences made of series of identical
fragments.

A signal is a sequence of whole samples in which the letters of one dictionary word follow one
another, each repeated as a series of identical fragments of q samples whose starts lie T_min to
T_max samples apart. Tesselo finds, by exact dynamic programming, the word and the placement of
its fragments that leave the least sum of squared differences.

The functions run the same core as the commands and give the same numbers; each result's
``to_json()`` is the command's document for the same input:

- ``recognize(signal, words, ...)``: a signal of one's own (``tesselo-recognize``);
- ``segment(signal, grammar=..., ...)``: a signal of one's own whose word is not known, by a
  grammar of what letter may follow what (``tesselo-recognize --grammar``);
- ``experiment(words, pattern, ...)``: one run of the desktop program's experiment
  (``tesselo-experiment``), and ``simulate(words, pattern, ...)`` its signal and truth alone;
- ``study(words, pattern, noise=..., trials=...)``: rows of figures per noise level and count
  mode (``tesselo-experiment --trials``), and ``merge(shards)`` of a study run in shards;
- ``figure(result, path)``: the figure ``tesselo-figure`` draws;
- ``plot(result, ax=None, ...)``: a result drawn with matplotlib in a paper style, onto one's
  own axes;
- ``load(document)``: the result of any document the commands write;
- ``alphabet()``: the program's 21 letters.

Every result pickles (as its document), so it crosses to the processes of multiprocessing or
concurrent.futures; ``progress=True`` on ``study``, ``recognize`` and ``segment`` draws a
progress bar (tqdm's, in a notebook too).

Long work releases the GIL, so that several Python threads run several calls at once, and
Ctrl-C stops a run, a study, a recognition or a segmentation within about a second with
KeyboardInterrupt.
Every ``threads`` is by default all the cores the process may use, as the commands' ``--jobs``;
the results are the same for any number.

Arguments that cannot be used raise TypeError (a value of the wrong kind) or ValueError (a value
out of its range), each naming the argument: ``threads=2.5: a whole number is expected, not
float``.
"""

import contextlib as _contextlib
import os as _os

import numpy as _np

from . import _tesselo
from ._documents import Layout, Recognition, Run, Segmentation, Simulation, Study, _loaded
from ._errors import MemoryLimitError, RefusedError
from ._plot import plot

__version__ = _tesselo.__version__

__all__ = [
    "recognize",
    "segment",
    "experiment",
    "simulate",
    "study",
    "merge",
    "figure",
    "plot",
    "load",
    "alphabet",
    "Recognition",
    "Segmentation",
    "Run",
    "Simulation",
    "Study",
    "Layout",
    "RefusedError",
    "MemoryLimitError",
    "__version__",
]


def __dir__():
    return sorted(__all__)


def _path_or(value):
    """A path as text, anything else as it is."""
    return _os.fspath(value) if isinstance(value, _os.PathLike) else value


def _seed_of(seed):
    """A seed as the core takes it: a numpy Generator or SeedSequence gives one 32-bit number."""
    if isinstance(seed, _np.random.Generator):
        return int(seed.integers(2**32))
    if isinstance(seed, _np.random.SeedSequence):
        return int(seed.generate_state(1)[0])
    return seed


@_contextlib.contextmanager
def _progress(progress, description):
    """What the core tells of its progress, (done, total): None for no progress, a tqdm bar
    (closed at the end) for True, the callable itself for a callable."""
    if progress is None or progress is False:
        yield None
    elif progress is True:
        from tqdm.auto import tqdm

        with tqdm(desc=description) as bar:

            def report(done, total):
                bar.total = total
                bar.update(done - bar.n)

            yield report
    elif callable(progress):
        yield progress
    else:
        raise TypeError(
            f"progress={progress!r}: True, False or a callable (done, total) is expected, "
            f"not {type(progress).__name__}"
        )


def recognize(
    signal,
    words,
    *,
    alphabet=None,
    tmin=None,
    tmax=None,
    first_start_max=None,
    last_start_min=None,
    fragments=None,
    scale=None,
    threads=None,
    memory_limit=None,
    progress=None,
):
    """Finds which word of the dictionary, repeated as series of identical fragments, explains
    the signal best, and where the fragments lie.

    signal: the observed samples, a 1-D array-like (or a file's path, read as
        ``tesselo-recognize --observation`` reads it). A C-contiguous int32, int64 or float64
        numpy array is read in place, without a copy; anything else is converted once. Samples
        must be whole numbers within 32 bits unless ``scale`` is given.
    words: the dictionary, a list of words, each a list of letter numbers from 1 (or a word
        file's path: one word a line, as L1,L2,...); at most 99 words of at most 99 letters.
    alphabet: the letters, a 2-D array-like with a letter a row, 1 to 999 letters of one length
        q of at least 2 samples (or a file's path, a letter a line); by default the program's
        own 21 letters of 20 samples (see ``alphabet()``). With one's own letters give tmin and
        tmax.
    tmin, tmax: the least and greatest distance, in samples, between consecutive fragment
        starts (T_min must exceed q); 40 and 135 with the program's letters.
    first_start_max: A+, the latest start of the first fragment; by default T_max - q.
    last_start_min: B-, the earliest start of the last fragment; by default N - T_max, for a
        signal of N samples.
    fragments: the number of fragments when it is known; None when it is not.
    scale: multiply every sample (the signal's and the letters') by this and round it to the
        nearest whole number (halves away from zero): volts times 1000 are millivolts.
    threads: threads that place words at once; by default the cores the process may use. The
        result is the same for any number.
    memory_limit: the most memory the estimation's tables may take, in bytes or as a text such
        as "512M" or "8G"; by default three quarters of the memory available.
    progress: True for a progress bar (tqdm's, drawn in a notebook too), or a callable
        called as progress(done, total) about every tenth of a second from the calling thread,
        done and total counting the estimation's work (what it raises stops the work and
        propagates); none by default.

    Returns a Recognition (see its fields). Raises ValueError for unusable input (naming the
    first offending index or the failing bound), TypeError for values of the wrong kind,
    MemoryLimitError when the tables would exceed the limit, KeyboardInterrupt on Ctrl-C.
    """
    with _progress(progress, "recognize") as report:
        core = _tesselo._recognize(
            signal,
            words,
            alphabet,
            tmin,
            tmax,
            first_start_max,
            last_start_min,
            fragments,
            scale,
            threads,
            memory_limit,
            report,
        )
    return Recognition(core)


def segment(
    signal,
    *,
    alphabet=None,
    grammar="any",
    tmin=None,
    tmax=None,
    first_start_max=None,
    last_start_min=None,
    gain=None,
    pause=None,
    scale=None,
    threads=None,
    memory_limit=None,
    progress=None,
):
    """Finds the sequence of fragments, each a letter times a gain, that explains the signal
    best when its word is not known: its letters follow a grammar of what may follow what.

    signal, alphabet, tmin, tmax, first_start_max, last_start_min, scale: as for
        ``recognize``; a sequence begins in 0..first_start_max and ends in
        last_start_min..N - q.
    grammar: "any" (every letter may begin, follow every letter, itself included, and end), a
        grammar file's path (as ``tesselo-recognize --grammar`` reads it), or a dict of
        "start" (the letters that may begin), "end" (those that may end) and "transitions",
        each (from, to) or (from, to, tmin, tmax): a fragment of letter ``to`` may follow one
        of letter ``from``, its start tmin..tmax after the other's (by default the call's).
        Letters count from 1.
    gain: (low, high, step), the gains a fragment's letter may be multiplied by, each above 0
        with at most six decimals, at most 1000 of them; the gain 1 alone by default.
    pause: consecutive starts may also lie up to this far apart (at least T_max), a pause left
        unexplained; none by default.
    threads: threads that compute the letters' costs; by default the cores the process may
        use. The result is the same for any number.
    memory_limit: the most memory the tables may take, in bytes or as a text such as "512M";
        by default three quarters of the memory available.
    progress: as for ``recognize``; done and total count the starts gone through.

    Returns a Segmentation (see its fields). Among sequences of equal cost the earliest
    placement wins. Raises ValueError for unusable input (naming the argument, or the
    grammar's entry or line) or when no sequence fits, TypeError for values of the wrong kind,
    MemoryLimitError when the tables would exceed the limit, KeyboardInterrupt on Ctrl-C.
    """
    with _progress(progress, "segment") as report:
        core = _tesselo._segment(
            signal,
            alphabet,
            grammar,
            tmin,
            tmax,
            first_start_max,
            last_start_min,
            gain,
            pause,
            scale,
            threads,
            memory_limit,
            report,
        )
    return Segmentation(core)


def _experiment_arguments(words, pattern, alphabet, seed, **values):
    """The keyword values of a run or a study as the module's core reads them: the letters of a
    Run, Simulation or Study as its document records them."""
    if isinstance(alphabet, (Run, Simulation, Study)):
        values["alphabet_document"] = alphabet.to_json()
        alphabet = None
    return dict(words=words, pattern=pattern, alphabet=_path_or(alphabet), seed=_seed_of(seed),
                **values)


def experiment(
    words,
    pattern=None,
    *,
    alphabet=None,
    scale=None,
    noise=None,
    seed=None,
    params=None,
    custom=None,
    length=None,
    tmin=None,
    tmax=None,
    count=None,
    threads=None,
    memory_limit=None,
):
    """One run of the desktop program's experiment, as ``tesselo-experiment`` runs it: the
    pattern word hidden in a random series of fragments, observed through Gaussian noise, and
    the dictionary word that explains the observation best found.

    words: the dictionary, a list of words, each a list of letter numbers from 1 (1..21 for the
        program's letters).
    pattern: the pattern word's number, from 1; with exactly one word, that word by default.
    alphabet: letters of one's own, as ``recognize`` takes them (a 2-D array-like, a letter a
        row, or a file's path); the series are made of them exactly as of the program's own 21
        letters of 20 samples, the default. They need bounds of their own: ``custom``, or
        ``length``, ``tmin`` and ``tmax``. A Run, Simulation or Study of one's own letters (or
        its document's path) gives them as its document records them, with their scale: so a
        trial of a study runs again alone with ``alphabet=study, seed=row.seed``.
    scale: multiply the letters' numbers by this and round them to whole samples; the noise
        levels are then in the letters' units and may be fractional (noise=0.05 volts with
        scale=1000 is a deviation of 50 samples).
    noise: the noise level, the noise's standard deviation in the letters' units: whole sample
        units without ``scale`` (the program's letters reach 139); 0 by default.
    seed: the random source's seed: 0..4294967295, or a numpy.random.Generator (which gives
        seed.integers(2**32)) or SeedSequence (seed.generate_state(1)[0]); by default the
        current time. The result's ``seed`` is the number used: the same arguments and seed
        give the same run.
    params: the standard series parameters of N = 200, 600 or 1200 samples; 200 by default.
    custom: instead, hand-set bounds (A+, B-, B, T_min, T_max), checked as the parameters dialog
        checks them; the sequence is then B + q samples long (q the letters' length).
    length, tmin, tmax: instead, a sequence of ``length`` samples with starts ``tmin`` to
        ``tmax`` apart, its other bounds following as a preset's do: A+ = T_max - q,
        B- = N - T_max, B = N - q.
    count: "known" or "unknown": whether the estimation knows the number of fragments; known by
        default.
    threads: threads that place words at once; by default the cores the process may use. The
        run is the same for any number.
    memory_limit: the most memory the estimation's tables may take, in bytes or as a text such
        as "512M"; by default three quarters of the memory available.

    Returns a Run. Raises RefusedError when the experiment refuses (no pattern, words too long,
    no layout), MemoryLimitError when memory lacks, TypeError or ValueError for unusable
    arguments, KeyboardInterrupt on Ctrl-C.
    """
    text = _tesselo._experiment(_experiment_arguments(
        words, pattern, alphabet, seed, scale=scale, noise=noise, params=params, custom=custom,
        length=length, tmin=tmin, tmax=tmax, count=count, threads=threads,
        memory_limit=memory_limit))
    return Run(text)


def simulate(words, pattern=None, *, alphabet=None, scale=None, noise=None, seed=None,
             params=None, custom=None, length=None, tmin=None, tmax=None, count=None):
    """A run's series generated and observed, without the estimation: the signal and its truth,
    with exactly the draws ``experiment`` takes for the same arguments, so that recognizing the
    signal (``recognize`` with the run's bounds, and its count when known) gives the run's
    result.

    Arguments as for ``experiment``. Returns a Simulation; raises as ``experiment`` does.
    """
    text = _tesselo._simulate(_experiment_arguments(
        words, pattern, alphabet, seed, scale=scale, noise=noise, params=params, custom=custom,
        length=length, tmin=tmin, tmax=tmax, count=count))
    return Simulation(text)


def study(
    words,
    pattern=None,
    *,
    alphabet=None,
    scale=None,
    noise=None,
    trials=None,
    seed=None,
    count=None,
    params=None,
    custom=None,
    length=None,
    tmin=None,
    tmax=None,
    threads=None,
    shard=None,
    keep_trials=False,
    memory_limit=None,
    progress=None,
):
    """A study, as ``tesselo-experiment --trials`` runs it: ``trials`` runs per noise level in one
    random stream, each observation estimated once per count mode, and one row of figures per
    noise level and count mode (the recognition rate with its 95 % Wilson interval, the start
    error, the noise-to-signal ratios).

    words, pattern, alphabet, scale, seed, params, custom, length, tmin, tmax: as for
        ``experiment``.
    noise: a noise level or a list of them (standard deviations in the letters' units, whole
        sample units without ``scale``); 0 by default.
    trials: runs per noise level; 1 by default.
    count: the count modes in order: ("known",), ("unknown",) or ("known", "unknown") for a
        paired study (also "known,unknown"); known by default.
    threads: threads that estimate trials at once; by default the cores the process may use.
        The rows are the same for any number.
    shard: (I, K) to run shard I of K (the trials whose index t has t mod K = I); the result
        is then to be merged with the other shards' (``merge``).
    keep_trials: with ``shard``, keep each estimation of the shard's trials in its result, so
        that the merged study has ``trials`` (``tesselo-experiment --keep-trials``); a whole
        study keeps them always.
    memory_limit: as for ``experiment``, shared out among the threads.
    progress: as for ``recognize``; done and total count the runs estimated (each trial once
        per count mode).

    Returns a Study. Raises as ``experiment`` does, and KeyboardInterrupt on Ctrl-C (nothing is
    returned or written).
    """
    with _progress(progress, "study") as report:
        arguments = _experiment_arguments(
            words, pattern, alphabet, seed, scale=scale, noise=noise, params=params,
            custom=custom, length=length, tmin=tmin, tmax=tmax, count=count, threads=threads,
            memory_limit=memory_limit)
        documents = _tesselo._study(arguments, trials, shard, bool(keep_trials), report)
    if shard is not None:
        return Study(documents["shard"], shard=(int(shard[0]), int(shard[1])))
    return Study(documents["json"], documents["csv"], trials=documents.get("trials"))


def _document_text(source, name, expected):
    """A document given as its file's path, its JSON text or its bytes: how messages are to name
    it (its path, or ``name``) and its text. TypeError naming it, and saying what is
    ``expected``, for anything else."""
    source = _path_or(source)
    if isinstance(source, (bytes, bytearray)):
        return (name, bytes(source).decode("utf-8", errors="replace"))
    if isinstance(source, str) and source.lstrip().startswith("{"):
        return (name, source)
    if isinstance(source, str):
        with open(source, encoding="utf-8", errors="replace") as file:
            return (source, file.read())
    raise TypeError(f"{name}: {expected} is expected, not {type(source).__name__}")


def _shard_text(result, number):
    """A shard result's name for messages and its document."""
    if isinstance(result, Study):
        if not result.shard:
            raise ValueError(f"shard_results[{number}]: a whole study, not a shard's result")
        return (f"shard {result.shard[0]}/{result.shard[1]}", result.to_json())
    return _document_text(result, f"shard_results[{number}]",
                          "a shard's Study, a shard result's file or its JSON")


def merge(shard_results):
    """Merges the results of a study's shards, all K of them, each once, as
    ``tesselo-experiment merge`` does: each a Study returned by ``study(..., shard=(I, K))``, a
    shard result's file (``tesselo-experiment --shard I/K --json -o FILE``) or its JSON text.

    Returns the Study the shards add up to, the same as the study run whole. Raises ValueError
    naming the shard and the problem when they are not the shards of one study, each once.
    """
    named = [_shard_text(result, n) for n, result in enumerate(shard_results)]
    documents = _tesselo._merge(named)
    return Study(documents["json"], documents["csv"], trials=documents.get("trials"))


def load(document):
    """The result of a document that the commands write, as the function that gives the same
    result gives it, every method working: a Run (``tesselo-experiment --json``; a Simulation's
    ``to_json()`` gives a Simulation), a Study
    (``tesselo-experiment --json`` with several trials, noise levels or count modes, or a shard
    result), a Recognition (``tesselo-recognize --json``) or a Segmentation
    (``tesselo-recognize --grammar ... --json``).

    document: the document's file (a path, str or os.PathLike), its JSON text (a str beginning
        with "{") or its bytes.

    Returns the result, whose ``to_json()`` is the document as the command writes it. Raises
    FileNotFoundError (or another OSError) naming the path, ValueError naming the document and
    what is wrong in it, TypeError for anything else.
    """
    name, text = _document_text(document, "document",
                                "a document's path, its JSON text or its bytes")
    try:
        return _loaded(text)
    except ValueError as error:
        raise ValueError(f"{name}: {error}") from None


_FORMATS = {".png": "png", ".svg": "svg", ".pdf": "pdf"}


def _document_of(result):
    if isinstance(result, (Run, Study, Recognition, Segmentation)):
        if isinstance(result, Study) and result.shard:
            raise ValueError("a shard of a study: merge the shards first (tesselo.merge)")
        return result.to_json()
    if isinstance(result, str):
        return result
    raise TypeError(
        "a Run, a Study, a Recognition, a Segmentation or a document's JSON text is expected"
    )


def _write_whole(path, data):
    """Writes the file whole or not at all: into a new file beside it, then renamed. An OSError
    names ``path``, not the new file."""
    folder = _os.path.dirname(_os.path.abspath(path))
    temporary = _os.path.join(folder, f".{_os.path.basename(path)}.{_os.getpid()}.tmp")
    try:
        with open(temporary, "wb") as file:
            file.write(data)
        _os.replace(temporary, path)
    except BaseException as error:
        if _os.path.exists(temporary):
            _os.remove(temporary)
        if isinstance(error, OSError) and error.errno is not None:
            raise OSError(error.errno, error.strerror, path) from None  # the path given
        raise


def figure(result, path=None, *, size=None, dpi=96, dictionary=True, start_error=None,
           style="program", rate=None, window=None):
    """Draws a run, a study, a recognition or a segmentation as ``tesselo-figure`` draws it; no
    display needed.

    result: a Run, a Study, a Recognition, a Segmentation, or a document's JSON text (of
        tesselo-experiment --json or tesselo-recognize --json).
    path: the file to write, PNG, SVG or PDF by its extension, written whole or not at all;
        without it the PNG's bytes are returned, the same bytes as ``tesselo-figure``'s.
    size: (width, height) in pixels; by default the figure's own size at ``dpi``.
    dpi: the resolution, 36..600: the text is in points at it.
    dictionary: a run's dictionary panel beside its bands.
    start_error: a study's start-error panel: True, False, or by its rows when None.
    style: "program" (the program's picture) or "paper" (``tesselo-figure --style paper``: the
        signal, the estimate and the series on axes with units, for print); a study is drawn
        as its plot either way.
    rate, window: with style="paper", the sampling rate in Hz (the time axis in seconds) and a
        window (from, to) of the signal to show, in samples or, with a rate, in seconds.

    Returns the PNG's bytes without a path, None with one.
    """
    if path is None:
        format_name = "png"
    else:
        path = _os.fspath(path)
        format_name = _FORMATS.get(_os.path.splitext(path)[1].lower())
        if format_name is None:
            raise ValueError(
                f'path "{path}": the format follows the extension, which must be .png, .svg or .pdf'
            )
    data = _tesselo._figure(_document_of(result), format_name, size, dpi, dictionary, start_error,
                            style, rate, window)
    if path is None:
        return data
    _write_whole(path, data)
    return None


def alphabet():
    """The program's 21 letters, as it builds them at start: a 21 x 20 int32 numpy array, letter
    1 in row 0."""
    return _tesselo._alphabet()

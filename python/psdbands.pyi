# Type stub of the compiled module psdbands: psdbands' one-twelfth-octave bands of
# a power spectral density on NumPy arrays, computed by the programs' own core.
#
# Band i (1..76) is at index i - 1 of every per-band array and holds the
# frequencies f with lower[i - 1] <= f < upper[i - 1].
#
# NaN and infinities: a NaN or infinite frequency lies in no band and its PSD value
# is not counted. A NaN PSD value makes its band's mean NaN; +inf or -inf make it
# that infinity, both together NaN. report() writes an infinite mean as 1.#INFe+000
# or -1.#INFe+000 and a NaN one as -1.#INDe+000. A NaN last frequency stops no band.
#
# Array inputs: any one-dimensional array-like of real numbers (ints or floats of
# any width). A C-ordered float64 array is used in place; anything else (lists,
# float32, strided views) is converted to a float64 copy first. Booleans, complex
# numbers, text and objects raise TypeError; other dimensions than one and arrays
# of different lengths raise ValueError.

import os
from typing import Iterable, List, Literal, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

BAND_COUNT: int  # 76
__version__: str  # the project's version, as the programs' --version: "1.0.0"

_Path = Union[str, bytes, os.PathLike]
_Values = npt.ArrayLike
# Columns of delimited text: "A,B", or a pair, each a number from 1 or a header's name.
_Columns = Union[None, str, Tuple[Union[int, str], Union[int, str]], Sequence[Union[int, str]]]

class ReadResult(NamedTuple):
    frequency: npt.NDArray[np.float64]
    psd: npt.NDArray[np.float64]
    # 'end_of_input' (the whole spectrum was read); bare pairs: 'stray_character';
    # delimited text and records: 'not_a_number', 'missing_column', 'long_line',
    # 'values_missing'; 'too_many_points', 'read_error'; 'refused' for a record of a
    # list that is not read
    stop: str
    line: Optional[int]    # 1-based; None when whole (or a binary record's values)
    column: Optional[int]  # 1-based byte in the line; None when whole
    message: str           # the programs' words for the stop or refusal; '' when whole
    # Beside the tuple's six fields:
    @property
    def name(self) -> str: ...    # the path, or 'path#3' for record 3 of a universal file
    @property
    def record(self) -> int: ...  # that record's number; 0 for a text
    @property
    def label(self) -> str: ...   # the record's name or channel, or the PSD column's header name
    @property
    def unit(self) -> str: ...    # the PSD's unit as the file names it ('g^2/Hz'); '' when none
    @property
    def notes(self) -> List[str]: ...  # header lines skipped, columns taken, records skipped, dB or kHz hints
    @property
    def degrees_of_freedom(self) -> Optional[float]: ...  # as a '# degrees of freedom N' line states; None without

class BandTable(NamedTuple):
    centre: npt.NDArray[np.float64]  # 76 nominal centres, Hz, as reported
    lower: npt.NDArray[np.float64]   # 76 lower edges (included), Hz
    upper: npt.NDArray[np.float64]   # 76 upper edges (excluded), Hz

class Shortfall(NamedTuple):
    kind: str  # 'none', 'no_points', 'no_band' or 'stop_rule'
    point_count: int
    below_bands: int        # no_band: points below band 1 (the rest at or above band 76)
    left_points: int        # stop_rule: points in bands above the last frequency
    left_bands: int         # stop_rule: bands above the last frequency that hold points
    report_empty: bool      # stop_rule: every point in a band is left out
    first_descent: int      # stop_rule: 0-based index of the first point below the one before
    descent_frequency: float
    frequency_before: float
    last_frequency: float   # stop_rule: where the report stops

class BandMeans(NamedTuple):
    count: npt.NDArray[np.int64]     # 76: points in each band
    mean: npt.NDArray[np.float64]    # 76: mean PSD, summed in input order; NaN where count is 0
    reported: npt.NDArray[np.bool_]  # 76: held by the report (the stop rule)
    shortfall: Shortfall

class Envelope(NamedTuple):
    band: npt.NDArray[np.int64]      # per band with data in any used item, ascending: 1..76
    centre: npt.NDArray[np.float64]
    lower: npt.NDArray[np.float64]
    upper: npt.NDArray[np.float64]
    files: npt.NDArray[np.int64]     # items with data in the band
    minimum: npt.NDArray[np.float64] # NaN when any band mean was NaN
    mean: npt.NDArray[np.float64]
    maximum: npt.NDArray[np.float64] # NaN when any band mean was NaN
    maximum_index: npt.NDArray[np.int64]  # index in spectra of the maximum
    k: npt.NDArray[np.float64]       # tolerance factor; NaN where note says why not
    p95_50: npt.NDArray[np.float64]  # 10^(m + k·s); NaN where note says why not
    note: list[str]
    used: npt.NDArray[np.bool_]      # one per name: False for a spectrum stopped early or refused
    messages: list[str]
    names: list[str]                 # one per spectrum met: a path, 'path#3 (...)' for a record, 'spectra[i]'
    profile: str                     # NAME.profile.txt: the statistic plus the margin, steps at band edges
    test_profile: Optional[str]      # NAME.test-profile.txt when breakpoints is given

class CheckLines(NamedTuple):
    point: npt.NDArray[np.int64]          # 1-based, in file order
    frequency: npt.NDArray[np.float64]
    bandwidth: npt.NDArray[np.float64]    # Hz the line judges, within its range
    measured: npt.NDArray[np.float64]
    reference: npt.NDArray[np.float64]    # the reference at the line's frequency
    deviation_db: npt.NDArray[np.float64]
    state: list[str]                      # 'allowed', 'beyond_alarm' or 'beyond_abort'

class EnvelopeTable(NamedTuple):
    band: npt.NDArray[np.int64]      # per band with data in any spectrum used, ascending: 1..76
    centre: npt.NDArray[np.float64]
    lower: npt.NDArray[np.float64]
    upper: npt.NDArray[np.float64]
    files: npt.NDArray[np.int64]     # spectra with data in the band
    minimum: npt.NDArray[np.float64] # NaN when any band mean was NaN
    mean: npt.NDArray[np.float64]
    maximum: npt.NDArray[np.float64] # NaN when any band mean was NaN
    maximum_file: list[str]          # name of the spectrum of each maximum: of equals, the first by name
    k: npt.NDArray[np.float64]       # tolerance factor; NaN where note says why not
    p95_50: npt.NDArray[np.float64]  # 10^(m + k·s); NaN where note says why not
    note: list[str]

class EnvelopeOutputs(NamedTuple):
    csv: bytes      # NAME.csv, as psdbands-envelope writes it
    svg: bytes      # NAME.svg
    profile: bytes  # NAME.profile.txt

class EnvelopePartial:
    """The per band statistics of some spectra, as psdbands-envelope --partial keeps
    them: partials made anywhere and merged in any grouping and order give, bit for
    bit, the envelope of one run over all their spectra. Picklable, as the bytes of
    the partial file (to_bytes)."""
    def __init__(self, units: str = "") -> None: ...
    units: str           # read-only: of the PSD's values ('g' for g^2/Hz); '' for EU
    file_count: int      # read-only: spectra used
    left_out_count: int  # read-only: spectra left out
    def add(
        self,
        spectrum: Union[_Path, ReadResult, Tuple[_Values, _Values], Sequence[_Values]],
        name: Optional[_Path] = None,
    ) -> list[str]:
        """Adds one spectrum, called name (a path's bytes unless given; arrays need one).
        A spectrum whose reading stops early is left out and counted. Returns
        psdbands-envelope's lines about it, [] when there are none. Raises OSError for a
        file that cannot be opened (the partial unchanged), ValueError for arrays
        without a name or an empty name."""
    def add_left_out(self, name: _Path) -> None:
        """Counts a file left out, as psdbands-envelope counts one it cannot open."""
    def merge(self, other: EnvelopePartial, *, allow_same_names: bool = False) -> None:
        """Adds everything other holds. Raises ValueError when the units differ, or
        when both hold a spectrum of one name (unless allow_same_names)."""
    @staticmethod
    def merged(partials: Iterable[EnvelopePartial], *, allow_same_names: bool = False) -> EnvelopePartial:
        """A new partial of all of partials, in the units of the first."""
    def envelope(self) -> EnvelopeTable:
        """The envelope's table. Raises ValueError when no spectrum was used."""
    def outputs(self, title: Optional[str] = None) -> EnvelopeOutputs:
        """The bytes of psdbands-envelope's outputs for these spectra. Raises ValueError
        when no spectrum was used."""
    def to_bytes(self) -> bytes:
        """The partial file's bytes, as psdbands-envelope --partial writes them."""
    @staticmethod
    def from_bytes(data: bytes) -> EnvelopePartial:
        """Reads to_bytes' bytes or a partial file's. Raises ValueError with the line
        and column for anything else."""

class Check(NamedTuple):
    band: npt.NDArray[np.int64]           # 76 bands, band i at index i - 1
    centre: npt.NDArray[np.float64]
    lower: npt.NDArray[np.float64]
    upper: npt.NDArray[np.float64]
    points: npt.NDArray[np.int64]         # points the band holds, reported or not
    covered_lower: npt.NDArray[np.float64]  # the part of the band the profile covers; NaN where none
    covered_upper: npt.NDArray[np.float64]
    covered_points: npt.NDArray[np.int64]   # points within that part
    measured: npt.NDArray[np.float64]     # their mean; NaN where the report holds none
    reference: npt.NDArray[np.float64]    # exact reference mean over the covered part
    deviation_db: npt.NDArray[np.float64] # 10 log10(measured / reference); NaN where either is missing
    # 'within', 'beyond_alarm', 'beyond_abort', 'no_data' or 'not_checked'
    state: list[str]
    lines: CheckLines                     # the lines beyond an alarm line, in frequency order
    lines_checked: int
    line_spacing: float                   # the median distance between neighbouring lines
    worst_line: Optional[Tuple[float, float]]  # (frequency, deviation_db); None without lines
    not_judged: list[Tuple[float, float]] # parts of the span judged by nothing
    reference_rms: float
    measured_rms: Optional[float]         # None without points in the profile's span
    difference_db: Optional[float]
    rms_verdict: str                      # 'not_given', 'within', 'beyond' or 'not_judged'
    status: int                           # 0, 2, 3, 4 or 5, as psdbands-check's for this file
    summary: str                          # its line on standard output, after "<name>: "
    messages: list[str]
    name: str                             # the path, 'path#3 (...)' for a record, or 'spectrum'
    degrees_of_freedom: float             # the lines were judged with: dof given, else the file's, else 120

class Units(NamedTuple):
    amplitude: str  # 'g', 'm/s²': what rms values are in
    psd: str        # 'g²/Hz', '(m/s²)²/Hz'
    rms: str        # 'g rms', 'm/s² rms'
    note: str       # what was understood, as the programs say it; '' when taken as given

class Welch(NamedTuple):
    frequency: npt.NDArray[np.float64]  # k * fs / nperseg, k = 0 .. nperseg // 2
    psd: npt.NDArray[np.float64]        # one-sided density, as scipy.signal.welch gives it
    degrees_of_freedom: float           # Welch's equivalent degrees of freedom
    averages: int                       # segments averaged
    name: str                           # 'path#2: Accel 1' for a file's channel; '' for an array

def read(
    path: _Path, max_points: int = 20000, *, columns: _Columns = None, record: Optional[int] = None
) -> Union[ReadResult, List[ReadResult]]:
    """Reads a spectrum file as the psdbands programs do: bare pairs, delimited text,
    or a universal file's records of dataset 58 ('path#3', or record=3, for one).
    A universal file read without a record gives a list, one per spectral record.
    Numbers beyond a double's range become infinities with their sign; "nan" and
    "inf" are no numbers and stop reading. Raises OSError (errno set) with the
    programs' words when the file cannot be opened; ValueError when nothing can be
    read from it, or for options out of range."""

def band_table() -> BandTable:
    """The 76 one-twelfth-octave bands: centre, lower and upper, Hz."""

def band_means(frequency: _Values, psd: _Values) -> BandMeans:
    """Per band count, mean and reported flag, bit for bit as psdbands computes them,
    and what the stop rule leaves out. NaN and infinite frequencies lie in no band;
    a NaN PSD makes its band's mean NaN, an infinite one that infinity."""

def report(frequency: _Values, psd: _Values) -> bytes:
    """The exact bytes psdbands writes to a.out for these points."""

def envelope(
    spectra: Iterable[Union[_Path, ReadResult, Tuple[_Values, _Values], Sequence[_Values]]],
    *,
    columns: _Columns = None,
    record: Optional[int] = None,
    statistic: Literal["maximum", "p95_50", "mean"] = "maximum",
    margin_db: float = 0.0,
    breakpoints: Optional[int] = None,
) -> Envelope:
    """Many spectra condensed into one band envelope as psdbands-envelope does, with
    its profile and, when breakpoints (2 to 20) is given, its test profile, as the
    texts of its files. A NaN band mean makes its band's minimum, mean and maximum
    NaN and gives no P95/50; so does a band mean of zero, below zero or infinite.
    Raises ValueError with psdbands-envelope's words when no sound profile or test
    profile can be made."""

_Limits = Union[float, Tuple[float, float], str]

def check(
    spectrum: Union[_Path, ReadResult, Tuple[_Values, _Values], Sequence[_Values]],
    profile: Union[_Path, Tuple[_Values, _Values], None] = None,
    alarm_db: Optional[_Limits] = None,
    abort_db: Optional[_Limits] = None,
    rms_tolerance_db: Optional[_Limits] = None,
    *,
    profile_text: Union[str, bytes, None] = None,
    units: Optional[str] = None,
    columns: _Columns = None,
    record: Optional[int] = None,
    dof: Optional[float] = None,
) -> Union[Check, List[Check]]:
    """A measured spectrum against a reference profile and its tolerance, as
    psdbands-check judges it: its bands, its lines and its rms. The profile is a
    file, a (frequency, level) pair of breakpoints, or profile_text. The lines are a
    number of dB either side, an (above, below) pair, or text as on the command
    line ('2/1.5'; '10%' for the rms); 3 and 6 dB unless given, and refused where
    the profile states its own. Raises OSError for a spectrum file that cannot be
    opened, ValueError with psdbands-check's words for a profile that cannot be read
    or is refused, a spectrum or record refused, and for lines out of range. A universal
    file read without a record gives a list, one per spectral record; units are the
    unit the file names unless given, else EU. dof (above 0, else ValueError) is the
    lines' degrees of freedom over those the file states, as --dof."""
def units(text: str) -> Units:
    """A unit read as every psdbands program reads --units: a PSD's own unit
    ('g^2/Hz', 'EU2/Hz') or a squared or rms one is read back to its amplitude unit,
    and a compound unit is bracketed before it is squared ('(m/s²)²/Hz'). Raises
    ValueError for an empty text."""
def welch(
    x: Union[_Values, _Path],
    fs: Optional[float] = None,
    *,
    resolution: Optional[float] = None,
    nperseg: Optional[int] = None,
    noverlap: Optional[int] = None,
    window: Literal["hann", "hamming", "blackman", "flattop", "boxcar"] = "hann",
    detrend: Union[Literal["constant", "linear", "none"], Literal[False]] = "constant",
) -> Union[Welch, List[Welch]]:
    """Welch's one-sided PSD as scipy.signal.welch computes it (periodic window,
    nperseg // 2 overlap unless given, density scaling, mean of the segments, the
    partial last segment left out), with Welch's equivalent degrees of freedom. An
    array of samples at fs Hz gives one Welch; the path of a time history (universal
    file, delimited text, WAV file) read as psdbands-psd reads it gives a list, one
    per channel. resolution sets nperseg to fs / resolution. Raises ValueError for a
    record shorter than one segment, a sample that is no number, a rate not above 0."""

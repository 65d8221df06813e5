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
from typing import Iterable, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

BAND_COUNT: int  # 76

_Path = Union[str, bytes, os.PathLike]
_Values = npt.ArrayLike

class ReadResult(NamedTuple):
    frequency: npt.NDArray[np.float64]
    psd: npt.NDArray[np.float64]
    # 'end_of_input' (the whole file was read), 'stray_character',
    # 'too_many_points' or 'read_error'
    stop: str
    line: Optional[int]    # 1-based; None when the whole file was read
    column: Optional[int]  # 1-based byte in the line; None when the whole file was read
    message: str           # the programs' words for the stop; '' when the whole file was read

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
    used: npt.NDArray[np.bool_]      # one per item: False for a file whose reading stopped early
    messages: list[str]

class Check(NamedTuple):
    band: npt.NDArray[np.int64]           # 76 bands, band i at index i - 1
    centre: npt.NDArray[np.float64]
    lower: npt.NDArray[np.float64]
    upper: npt.NDArray[np.float64]
    points: npt.NDArray[np.int64]         # points the band holds, reported or not
    measured: npt.NDArray[np.float64]     # reported band mean; NaN where the report holds none
    reference: npt.NDArray[np.float64]    # exact reference mean; NaN where not covered whole
    deviation_db: npt.NDArray[np.float64] # 10 log10(measured / reference); NaN where either is missing
    # 'within', 'beyond_alarm', 'beyond_abort', 'no_data' or 'not_checked'
    state: list[str]
    status: int                           # 0, 2, 3 or 4, as psdbands-check's for this file
    reference_rms: float
    measured_rms: Optional[float]         # None without points in the profile's span
    difference_db: Optional[float]
    messages: list[str]

class Units(NamedTuple):
    amplitude: str  # 'g', 'm/s²': what rms values are in
    psd: str        # 'g²/Hz', '(m/s²)²/Hz'
    rms: str        # 'g rms', 'm/s² rms'
    note: str       # what was understood, as the programs say it; '' when taken as given

def read(path: _Path, max_points: int = 20000) -> ReadResult:
    """Reads a spectrum file as the psdbands programs do. Numbers beyond a double's
    range become infinities with their sign; "nan" and "inf" are no numbers and stop
    reading. Raises OSError (errno set) with the programs' words when the file cannot
    be opened; ValueError when max_points lies outside 0..2**31 - 1."""

def band_table() -> BandTable:
    """The 76 one-twelfth-octave bands: centre, lower and upper, Hz."""

def band_means(frequency: _Values, psd: _Values) -> BandMeans:
    """Per band count, mean and reported flag, bit for bit as psdbands computes them,
    and what the stop rule leaves out. NaN and infinite frequencies lie in no band;
    a NaN PSD makes its band's mean NaN, an infinite one that infinity."""

def report(frequency: _Values, psd: _Values) -> bytes:
    """The exact bytes psdbands writes to a.out for these points."""

def envelope(
    spectra: Iterable[Union[_Path, ReadResult, Tuple[_Values, _Values], Sequence[_Values]]]
) -> Envelope:
    """Many spectra condensed into one band envelope as psdbands-envelope does.
    A NaN band mean makes its band's minimum, mean and maximum NaN and gives no
    P95/50; so does a band mean of zero, below zero or infinite."""

def check(
    spectrum: Union[_Path, ReadResult, Tuple[_Values, _Values], Sequence[_Values]],
    profile: _Path,
    alarm_db: float = 3.0,
    abort_db: float = 6.0,
) -> Check:
    """A measured spectrum against a reference profile, as psdbands-check computes it.
    A NaN band mean gives a NaN deviation, which is beyond abort. Raises OSError for a
    spectrum file that cannot be opened, ValueError with psdbands-check's words for a
    profile that cannot be read or is refused, and for lines that are not finite with
    0 <= alarm_db <= abort_db."""

def units(text: str) -> Units:
    """A unit read as every psdbands program reads --units: a PSD's own unit
    ('g^2/Hz', 'EU2/Hz') or a squared or rms one is read back to its amplitude unit,
    and a compound unit is bracketed before it is squared ('(m/s²)²/Hz'). Raises
    ValueError for an empty text."""

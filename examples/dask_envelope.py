"""The envelope of many spectrum files on a Dask cluster, the same bytes as one run of
psdbands-envelope over them: a bag of paths, one psdbands.EnvelopePartial per
partition, merged by a tree reduction.

On this machine, a LocalCluster of worker processes:
    python3 examples/dask_envelope.py -o fleet --workers 2 run*.txt
On a cluster (a scheduler and workers on other hosts, each with the psdbands module
and the files at the same paths):
    python3 examples/dask_envelope.py -o fleet --scheduler tcp://HOST:8786 --files-from list.txt
It writes NAME.csv, NAME.svg and NAME.profile.txt, as psdbands-envelope -o NAME does.
"""
import argparse
import functools
import pathlib
import sys

import psdbands

# Dask is imported where it is used, so that the partition's step (partial_of) and
# the reduction's (merged) can be used, and tested, without it.

# Partials merged at once in each step of the reduction tree.
SPLIT_EVERY = 8


def partial_of(paths, units=""):
    """One partition's spectrum files read into one partial. A file that cannot be
    opened is counted as left out, as psdbands-envelope counts it; so is one whose
    reading stops early (add says why)."""
    partial = psdbands.EnvelopePartial(units)
    for path in paths:
        try:
            partial.add(path)
        except OSError:
            partial.add_left_out(path)
    return partial


def merged(partials):
    """One step of the reduction: the partials of a step merged into one. (A
    function of this file, since Dask sends the steps to the workers by pickling.)"""
    return psdbands.EnvelopePartial.merged(partials)


def envelope_partial(client, paths, units="", partitions=None, timeout=None):
    """The partial of every file of paths, gathered on the cluster client talks to:
    each partition read where the scheduler puts it, the partials merged in a tree
    (SPLIT_EVERY at a time) on the workers, the result brought back here."""
    import dask.bag

    bag = dask.bag.from_sequence(paths, npartitions=partitions)
    reduced = bag.reduction(functools.partial(partial_of, units=units), merged, split_every=SPLIT_EVERY)
    return client.compute(reduced).result(timeout=timeout)


def write_outputs(partial, name, title=None):
    """NAME.csv, NAME.svg and NAME.profile.txt, as psdbands-envelope -o NAME writes them."""
    outputs = partial.outputs(title)
    written = []
    for extension, data in ((".csv", outputs.csv), (".svg", outputs.svg), (".profile.txt", outputs.profile)):
        path = pathlib.Path(name + extension)
        path.write_bytes(data)
        written.append(str(path))
    return written


def listed_paths(list_path):
    """The names of a list file, one a line, empty lines passed over."""
    lines = sys.stdin.read() if list_path == "-" else pathlib.Path(list_path).read_text()
    return [line for line in lines.split("\n") if line]


def main():
    from dask.distributed import Client, LocalCluster

    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-o", dest="name", default="envelope", help="name of the outputs (default envelope)")
    parser.add_argument("--units", default="", help="unit of the PSD's values, EU unless given")
    parser.add_argument("--title", help="the picture's title")
    parser.add_argument("--scheduler", help="address of a running scheduler, tcp://HOST:8786")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--partitions", type=int, help="partitions of the bag (default: Dask's choice)")
    parser.add_argument("--files-from", help="more file names, one a line ('-': standard input)")
    parser.add_argument("files", nargs="*", help="PSD files")
    options = parser.parse_args()
    paths = options.files + (listed_paths(options.files_from) if options.files_from else [])
    if not paths:
        parser.error("no file given")
    if options.scheduler:
        client = Client(options.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    with client:
        partial = envelope_partial(client, paths, options.units, options.partitions)
    if cluster is not None:
        cluster.close()
    if partial.file_count == 0:
        sys.exit("dask_envelope.py: no file could be used; nothing is written")
    written = write_outputs(partial, options.name, options.title)
    print(f"envelope of {partial.file_count} files: wrote {', '.join(written)}"
          + (f"; {partial.left_out_count} left out" if partial.left_out_count else ""))


if __name__ == "__main__":
    main()

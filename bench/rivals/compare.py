#!/usr/bin/env python3
"""tarvex-preview measured against the ESC/P converters users pick instead, on the streams real drivers send.

The jobs: bench/rivals/pages.ps (text from 6 to 72 pt, line art, a halftoned grey ramp; one page, and three
pages) printed by Ghostscript's dot-matrix devices and by CUPS' rastertoepson filter with the 9-pin and 24-pin
models of CUPS' sample driver: 14 printer set-ups, 28 jobs. Each converter reads each job; the script records
wall time and peak memory (/usr/bin/time), output size and pages, and where the converter gave a PDF the
placement: each page drawn by Ghostscript and compared dot for dot with the raster the driver printed (the dot
IoU: dots inked in both over dots inked in either). tarvex-preview's PNG pages are timed too (--png-dpi). A
converter is only run: no code of it is here. Each rival is named by how it is started:

  --escapy SRC|'CMD'    an escapy checkout (its Python packages installed or on PYTHONPATH), or a command
                        that runs it, e.g. 'env PYTHONPATH=SRC:LIBS python3 -m escapy'
  --printertopdf DIR    a built PrinterToPDF checkout (DIR/printerToPDF and DIR/font2/)
  --escparser BIN       a built ESCParser binary

Needs gs, ppdc, /usr/lib/cups/filter/rastertoepson (Debian: ghostscript, cups, cups-ppdc), GNU time
(time) and numpy (python3-numpy). Writes WORKDIR/results.json and prints the table as Markdown.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

try:
    import numpy as np
except ImportError:
    sys.exit("compare.py: numpy is needed (Debian: apt-get install python3-numpy)")

HERE = Path(__file__).resolve().parent
FILTER = "/usr/lib/cups/filter/rastertoepson"
SAMPLE_DRIVER = "/usr/share/cups/drv/sample.drv"
LINE = 8  # inches: the widest line of these printers (80 columns at 10 cpi), from the head's column 0
FINE = 720  # dpi, about: how finely a page is drawn for the comparison

# Ghostscript devices: (device, tarvex-preview printer, pins for the rivals, the device's resolution, left and
# top margin in points where the device puts its column 0 and first line).
GS_DEVICES = [
    ("epson", "epson9", 9, "240x72", 18, 28.8),
    ("eps9mid", "epson9", 9, "240x216", 14.4, 0),
    ("eps9high", "epson9", 9, "240x216", 14.4, 0),
    ("ibmpro", "proprinter", 9, "240x72", 14.4, 0),
    ("lq850", "epson24", 24, "360x360", 0, 0),
    ("necp6", "epson24", 24, "360x360", 0, 0),
]
# rastertoepson: (PPD, printer, pins, resolution, rows a band), the resolutions the sample driver offers.
CUPS_MODES = [
    ("epson9.ppd", "epson9", 9, "60x72", 8),
    ("epson9.ppd", "epson9", 9, "120x72", 8),
    ("epson9.ppd", "epson9", 9, "240x72", 8),
    ("epson24.ppd", "epson24", 24, "60", 8),
    ("epson24.ppd", "epson24", 24, "120x60", 8),
    ("epson24.ppd", "epson24", 24, "180", 24),
    ("epson24.ppd", "epson24", 24, "360x180", 24),
    ("epson24.ppd", "epson24", 24, "360", 48),
]

GS = ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sPAPERSIZE=letter"]


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def make_jobs(work):
    """The jobs, each a stream WORK/jobs/NAME.prn (made once) and what it was made from."""
    jobs_dir, ref_dir = work / "jobs", work / "ref"
    jobs_dir.mkdir(parents=True, exist_ok=True)
    ref_dir.mkdir(parents=True, exist_ok=True)
    ps = HERE / "pages.ps"
    jobs = []
    run(["ppdc", "-d", str(work), SAMPLE_DRIVER])
    for pages in (1, 3):
        select = ["-c", f"/pages {pages} def", "-f", str(ps)]
        for device, printer, pins, res, left, top in GS_DEVICES:
            name = f"gs-{device}-{pages}p"
            prn = jobs_dir / f"{name}.prn"
            if not prn.exists():
                run(GS + [f"-sDEVICE={device}", f"-r{res}", f"-sOutputFile={prn}"] + select)
            jobs.append(dict(name=name, prn=prn, printer=printer, pins=pins, pages=pages, res=res, left=left,
                             top=top))
        for ppd, printer, pins, res, rows in CUPS_MODES:
            name = f"cups-{printer}-{res}-{pages}p"
            prn = jobs_dir / f"{name}.prn"
            if not prn.exists():
                ras = jobs_dir / f"{name}.ras"
                run(GS + ["-sDEVICE=cups", f"-r{res}", "-dcupsColorSpace=3", "-dcupsBitsPerColor=1",
                          f"-dcupsRowCount={rows}", f"-sOutputFile={ras}"] + select)
                with open(prn, "wb") as out:
                    subprocess.run([FILTER, "1", "user", "title", "1", "", str(ras)], check=True, stdout=out,
                                   stderr=subprocess.DEVNULL, env=dict(os.environ, PPD=str(work / ppd)))
                ras.unlink()
            jobs.append(dict(name=name, prn=prn, printer=printer, pins=pins, pages=pages, res=res, left=0, top=0))
    return jobs


def reference(work, job):
    """The rasters the driver printed: Ghostscript's at the job's resolution, moved as the device moves them."""
    key = f"{job['pages']}p-{job['res']}-{job['left']}-{job['top']}-first"
    out = work / "ref" / f"{key}-%d.pbm"
    if not Path(str(out).replace("%d", "1")).exists():
        # Ghostscript's devices keep their margins on the first page only: later pages start at the corner.
        move = f"<< /BeginPage {{ 0 eq {{ {-job['left']} {job['top']} translate }} if }} >> setpagedevice"
        run(GS + ["-sDEVICE=pbmraw", f"-r{job['res']}", f"-sOutputFile={out}", "-c", move, "-c",
                  f"/pages {job['pages']} def", "-f", str(HERE / "pages.ps")])
    return [read_pbm(Path(str(out).replace("%d", str(i + 1)))) for i in range(job["pages"])]


def read_pbm(path):
    data = path.read_bytes()
    fields, at = [], 2
    while len(fields) < 2:
        m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\d+)").match(data, at)
        fields.append(int(m.group(2)))
        at = m.end()
    width, height = fields
    at += 1
    stride = (width + 7) // 8
    bits = np.frombuffer(data, dtype=np.uint8, count=stride * height, offset=at).reshape(height, stride)
    return np.unpackbits(bits, axis=1)[:, :width].astype(bool)


def iou(a, b):
    """Inked in both over inked in either."""
    either = np.logical_or(a, b).sum()
    return float(np.logical_and(a, b).sum() / either) if either else 0.0


def scale(res):
    """Pixels of the fine drawing a dot takes across and down: a whole number at every density."""
    return (FINE // res[0], max(1, round(FINE / res[1])))


def dot_iou(raster, res, fine):
    """The raster's dots against the ink of a page drawn at scale(res) pixels a dot, looked at where each dot
    is: its centre, or anywhere up to one dot from it (a printer strikes a dot centred on its pin's position,
    where a raster's pixel starts there). The best over those offsets."""
    fx, fy = scale(res)
    h, w = raster.shape
    padded = np.zeros((h * fy + 3 * fy, w * fx + 3 * fx), dtype=bool)  # a dot of room on every side
    ch, cw = min(fine.shape[0], h * fy + fy), min(fine.shape[1], w * fx + fx)
    padded[fy: fy + ch, fx: fx + cw] = fine[:ch, :cw]
    best = 0.0
    for oy in range(-fy, fy + 1):
        for ox in range(-fx, fx + 1):
            y0, x0 = fy + fy // 2 + oy, fx + fx // 2 + ox
            best = max(best, iou(raster, padded[y0: y0 + h * fy: fy, x0: x0 + w * fx: fx]))
    return best


def placement(pdfs, refs, res, work):
    """The dot IoU of the worst page, or None where the PDF could not be drawn.

    Each PDF page is drawn with a whole number of pixels a dot and compared with the driver's raster dot for
    dot. Only what the printer can print is compared, LINE inches from its column 0: the drivers send rasters
    as wide as the paper, and the printer drops what is past its line. Blank pages are left out (a form feed
    at the top of a form feeds one), and only as many pages are drawn as could hold the job's."""
    fx, fy = scale(res)
    most = 2 * len(refs) + 1
    drawn = []
    for i, pdf in enumerate(pdfs):
        if len(drawn) >= most:
            break
        out = work / f"render-{i}-%d.pbm"
        try:
            run(GS[:5] + ["-sDEVICE=pbmraw", f"-r{res[0] * fx}x{res[1] * fy}", "-dFirstPage=1",
                          f"-dLastPage={most - len(drawn)}", f"-sOutputFile={out}", str(pdf)], timeout=600)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            return None
        n = 1
        while (p := Path(str(out).replace("%d", str(n)))).exists():
            page = read_pbm(p)
            p.unlink()
            if page.any():
                drawn.append(page)
            n += 1
    dots = []
    for k, raster in enumerate(refs):
        fine = drawn[k] if k < len(drawn) else np.zeros((1, 1), dtype=bool)
        dots.append(dot_iou(raster[:, : LINE * res[0]], res, fine))
    return min(dots)


def timed(cmd, out_dir, timeout, **kw):
    """(seconds, peak KiB, exit status) of cmd under GNU time; None seconds on a time-out. The wall time is
    taken here to the millisecond (GNU time gives hundredths, too coarse for the smallest jobs)."""
    stamp = out_dir / "time.txt"
    full = ["/usr/bin/time", "-f", "%e %M", "-o", str(stamp)] + cmd
    start = time.monotonic()
    proc = subprocess.Popen(full, stdout=kw.pop("stdout", subprocess.DEVNULL), stderr=subprocess.DEVNULL, **kw)
    # A blocking wait, woken by the end of the process: a wait with a time-out polls, in steps of up to 50 ms.
    alarm = threading.Timer(timeout, proc.kill)
    alarm.start()
    status = proc.wait()
    seconds = time.monotonic() - start
    expired = not alarm.is_alive()
    alarm.cancel()
    if expired:
        return (None, None, "timeout")
    kib = stamp.read_text().split()[-1]
    return (seconds, int(kib), status)


class Converter:
    def __init__(self, name):
        self.name = name

    def convert(self, job, out_dir, timeout):
        """(seconds, KiB, status, [PDF paths], [other outputs]) for one job."""
        raise NotImplementedError


class TarvexPreview(Converter):
    def __init__(self, binary, png_dpi=0):
        super().__init__("tarvex-preview" + (f" PNG {png_dpi}" if png_dpi else ""))
        self.binary, self.png_dpi = binary, png_dpi

    def convert(self, job, out_dir, timeout):
        target = out_dir / ("page-%d.png" if self.png_dpi else "out.pdf")
        extra = ["--dpi", str(self.png_dpi)] if self.png_dpi else []
        s, kib, status = timed([self.binary, "--printer", job["printer"], "--paper", "letter", "-o", str(target)] +
                               extra + [str(job["prn"])], out_dir, timeout)
        outs = sorted(out_dir.glob("*.png" if self.png_dpi else "*.pdf"))
        return s, kib, status, ([] if self.png_dpi else outs), outs


class Escapy(Converter):
    def __init__(self, command):
        """A source checkout (run as python3 -m escapy with it on PYTHONPATH), or a command that runs it."""
        super().__init__("escapy")
        if Path(command).is_dir():
            path = os.pathsep.join(p for p in (str(Path(command).resolve()), os.environ.get("PYTHONPATH")) if p)
            self.command = ["env", f"PYTHONPATH={path}", sys.executable, "-m", "escapy"]
        else:
            self.command = shlex.split(command)

    def convert(self, job, out_dir, timeout):
        # Letter-sized continuous paper with no unprintable border, as the devices print it.
        conf = out_dir / "escapy.conf"
        conf.write_text(f"[misc]\npins = {job['pins']}\npage_size = 612, 792\nsingle_sheets = false\n"
                        "printable_area_margins_mm = 0, 0, 0, 0\n")
        pdf = out_dir / "out.pdf"
        s, kib, status = timed(self.command + ["--pins", str(job["pins"]), "--no-single_sheets", "-c", str(conf),
                                               "-o", str(pdf), str(job["prn"])], out_dir, timeout, cwd=out_dir)
        outs = [pdf] if pdf.exists() and pdf.stat().st_size else []
        return s, kib, status, outs, outs


class PrinterToPdf(Converter):
    def __init__(self, directory):
        super().__init__("PrinterToPDF")
        self.directory = Path(directory)

    def convert(self, job, out_dir, timeout):
        cmd = [str(self.directory / "printerToPDF"), "-o", str(out_dir), "-f",
               str(self.directory / "font2" / "Epson-Standard.C16"), "-p", "215.9,279.4", "-m", "0,0,0,0", "-q"]
        if job["pins"] == 9:
            cmd.append("-9")
        s, kib, status = timed(cmd + [str(job["prn"])], out_dir, timeout, cwd=out_dir)
        number = lambda p: int(re.sub(r"\D", "", p.stem) or 0)
        pdfs = sorted((out_dir / "pdf").glob("*.pdf"), key=number)
        pngs = sorted((out_dir / "png").glob("*.png"), key=number)
        return s, kib, status, pdfs, pdfs + pngs


class EscParser(Converter):
    def __init__(self, binary):
        super().__init__("ESCParser")
        self.binary = binary

    def convert(self, job, out_dir, timeout):
        pdf = out_dir / "out.pdf"
        with open(pdf, "wb") as out:
            s, kib, status = timed([self.binary, "-pdf", str(job["prn"])], out_dir, timeout, stdout=out)
        outs = [pdf] if pdf.stat().st_size else []
        return s, kib, status, outs, outs


def pdf_pages(pdf):
    info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True).stdout
    m = re.search(r"^Pages:\s+(\d+)", info, re.M)
    return int(m.group(1)) if m else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--tarvex-preview", required=True, help="the tarvex-preview binary")
    ap.add_argument("--escapy", help="an escapy checkout, or a command that runs escapy")
    ap.add_argument("--printertopdf", help="a built PrinterToPDF checkout")
    ap.add_argument("--escparser", help="a built ESCParser binary")
    ap.add_argument("--work", default="build/rivals", help="where jobs and outputs go (build/rivals)")
    ap.add_argument("--only", help="a regular expression: the jobs whose names match")
    ap.add_argument("--png-dpi", type=int, default=360, help="tarvex-preview's PNG resolution (360); 0: none")
    ap.add_argument("--timeout", type=int, default=900, help="seconds a converter may take for a job (900)")
    args = ap.parse_args()
    for tool in ("gs", "ppdc", "pdfinfo"):
        if not shutil.which(tool):
            sys.exit(f"compare.py: {tool} is not installed")
    if not Path(FILTER).exists() or not Path("/usr/bin/time").exists():
        sys.exit(f"compare.py: {FILTER} and /usr/bin/time are needed (Debian: cups, time)")

    work = Path(args.work).resolve()
    jobs = make_jobs(work)
    if args.only:
        jobs = [j for j in jobs if re.search(args.only, j["name"])]
    converters = [TarvexPreview(str(Path(args.tarvex_preview).resolve()))]
    if args.png_dpi:
        converters.append(TarvexPreview(str(Path(args.tarvex_preview).resolve()), args.png_dpi))
    if args.escapy:
        converters.append(Escapy(args.escapy))
    if args.printertopdf:
        converters.append(PrinterToPdf(args.printertopdf))
    if args.escparser:
        converters.append(EscParser(str(Path(args.escparser).resolve())))

    results = []
    for job in jobs:
        refs = reference(work, job)
        res = [int(v) for v in job["res"].split("x")] * 2
        for conv in converters:
            out_dir = work / "out" / job["name"] / conv.name.replace(" ", "-")
            shutil.rmtree(out_dir, ignore_errors=True)
            out_dir.mkdir(parents=True)
            s, kib, status, pdfs, outs = conv.convert(job, out_dir, args.timeout)
            size = sum(p.stat().st_size for p in outs)
            pages = (sum(pdf_pages(p) for p in pdfs) if pdfs else len(outs))
            place = placement(pdfs, refs, res, out_dir) if pdfs and status != "timeout" else None
            r = dict(job=job["name"], bytes=job["prn"].stat().st_size, converter=conv.name, seconds=s, kib=kib,
                     status=status, size=size, pages=pages,
                     dots=place)
            results.append(r)
            print(json.dumps(r), file=sys.stderr, flush=True)
    (work / "results.json").write_text(json.dumps(results, indent=1))
    print_table(results, [c.name for c in converters])
    print_ratios(results, [c.name for c in converters])


def print_table(results, names):
    by = {(r["job"], r["converter"]): r for r in results}
    jobs = list(dict.fromkeys(r["job"] for r in results))
    ours = names[0]
    head = ["job", "input"] + [f"{n}: s / MiB / out / pages / place" for n in names]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for j in jobs:
        row = [j, kb(by[(j, ours)]["bytes"])]
        for n in names:
            r = by.get((j, n))
            if not r:
                row.append("")
                continue
            if r["status"] == "timeout":
                row.append("timed out")
                continue
            place = "-" if r["dots"] is None else f"{r['dots']:.3f}"
            fail = "" if r["status"] == 0 else f" exit {r['status']}"
            row.append(f"{r['seconds']:.3f} / {r['kib'] / 1024:.1f} / {kb(r['size'])} / {r['pages']} / {place}{fail}")
        print("| " + " | ".join(row) + " |")


def print_ratios(results, names):
    """Each rival's time, memory and output size over tarvex-preview's PDF, job by job: above 1, we are ahead."""
    by = {(r["job"], r["converter"]): r for r in results}
    jobs = list(dict.fromkeys(r["job"] for r in results))
    ours, rivals = names[0], [n for n in names if not n.startswith("tarvex-preview")]
    print("\n| job | " + " | ".join(f"{n}: time / memory / size" for n in rivals) + " |")
    print("|" + "---|" * (len(rivals) + 1))
    for j in jobs:
        o, row = by[(j, ours)], [j]
        for n in rivals:
            r = by.get((j, n))
            if not r or r["status"] == "timeout" or not r["size"]:
                row.append("no output" if r else "")
                continue
            row.append(f"{r['seconds'] / o['seconds']:.0f} / {r['kib'] / o['kib']:.1f} / {r['size'] / o['size']:.1f}")
        print("| " + " | ".join(row) + " |")


def kb(n):
    return f"{n / 1e6:.2f} MB" if n >= 1e6 else f"{n / 1e3:.0f} kB"


if __name__ == "__main__":
    main()

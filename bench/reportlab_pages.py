#!/usr/bin/python3
"""The comparison peer of the print benchmark: reportlab's canvas draws the pages that kardeno prints with the
standard forms Brief_A4.FOR (one letter per address) and Ku_Lis.FOR (the address list, 45 lines a page), with the
same fonts (Liberation Mono), sizes, positions and lines, for the addresses of a kardeno database.

    reportlab_pages.py letters|list DATABASE.ADR OUTPUT.pdf

Prints the number of pages written."""

import sys

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

FONT_DIR = "/usr/share/fonts/truetype/liberation2/"
pdfmetrics.registerFont(TTFont("Mono", FONT_DIR + "LiberationMono-Regular.ttf"))
pdfmetrics.registerFont(TTFont("MonoBold", FONT_DIR + "LiberationMono-Bold.ttf"))

MM = 72 / 25.4
PAGE_W, PAGE_H = 210 * MM, 297 * MM
CELL = 1.1328      # ascent + descent of Liberation Mono, in em
ASCENT = 0.8333
ADVANCE = 0.6      # the advance of every character of Liberation Mono, in em
H0 = 12 * CELL     # the default line: 12 pt Courier New
W0 = 12 * ADVANCE

RECORD = 542
FIELDS = {"nummer": (0, 13), "anrede": (13, 13), "firma": (39, 61), "name": (100, 61), "vorname": (161, 26),
          "strasse": (187, 61), "plz": (248, 10), "ort": (258, 41), "telefon": (299, 21)}
SENDER = {"name1": "Muster Bürobedarf GmbH", "name2": "Inh. Karl Muster", "strasse": "Königsallee 12",
          "ort": "40212 Düsseldorf", "telefon": "0211 123456", "telefax": "0211 123457",
          "bank": "Stadtsparkasse Düsseldorf".ljust(30), "blz": "30050110", "konto": "1234567"}


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    for i in range(len(data) // RECORD):
        raw = data[i * RECORD:(i + 1) * RECORD]
        fields = {}
        for key, (offset, size) in FIELDS.items():
            text = raw[offset:offset + size].split(b"\0")[0]
            fields[key] = text.decode("cp1252").rstrip(" ")
        if fields["nummer"] != "**gelöscht**":
            yield fields


class Font:
    """A font as the form language makes it: a cell height and a character width in points."""

    def __init__(self, cell, width, bold=False, underline=False):
        self.size = cell / CELL
        self.width = width
        self.scale = 100.0 * width / (ADVANCE * self.size)
        self.name = "MonoBold" if bold else "Mono"
        self.underline = underline
        self.cell = cell


NORMAL = Font(H0, W0)
BOLD = Font(H0, W0, bold=True)
DOUBLE_BOLD = Font(2 * H0, 2 * W0, bold=True)
WIDE_BOLD = Font(int(H0 * 1.13), 2 * W0, bold=True)
NARROW = Font(H0, PAGE_W / 115)
NARROW_BOLD = Font(H0, PAGE_W / 115, bold=True)


def height_font(mm, bold=False, underline=False):
    return Font(1.5 * mm * MM, mm * MM, bold, underline)


SMALL = height_font(1.8)
SMALL_UNDER = height_font(1.8, underline=True)
ADDRESS = height_font(2.1)
ADDRESS_BOLD = height_font(2.1, bold=True)


class Page:
    def __init__(self, c):
        self.c = c
        self.y = 0.0

    def line(self, pieces, advance=None):
        """Draws one line of pieces (font, text) from the left edge; advances by the tallest cell."""
        x = 0.0
        tallest = advance or max(font.cell for font, _ in pieces)
        for font, text in pieces:
            if text:
                t = self.c.beginText()
                t.setTextOrigin(x, PAGE_H - self.y - ASCENT * font.size)
                t.setFont(font.name, font.size)
                t.setHorizScale(font.scale)
                t.textOut(text)
                self.c.drawText(t)
                if font.underline:
                    self.c.line(x, PAGE_H - self.y - font.cell, x + len(text) * font.width, PAGE_H - self.y - font.cell)
            x += len(text) * font.width
        self.y += tallest

    def blank(self, count=1):
        self.y += count * H0

    def rule(self, x1, y1, x2, y2, width=1):
        self.c.setLineWidth(width * 72 / 600)
        self.c.line(x1 * MM, PAGE_H - y1 * MM, x2 * MM, PAGE_H - y2 * MM)


def letter(c, a, date):
    p = Page(c)
    s = SENDER
    for y, length in ((105, 5), (148.5, 7), (210, 5)):
        p.rule(3, y, 3 + length, y)
    p.blank(2)
    p.line([(NORMAL, " " * 10), (DOUBLE_BOLD, s["name1"])])
    p.line([(NORMAL, " " * 10 + s["name2"])])
    p.line([(NORMAL, " " * 10 + s["strasse"] + " · " + s["ort"])])
    p.line([(NORMAL, " " * 10 + "Telefon " + s["telefon"] + " · Telefax " + s["telefax"])])
    p.rule(25.4, 36, 190, 36, 3)
    p.blank(4)
    p.line([(NORMAL, " " * 49 + "Kunden-Nr.: " + a["nummer"])])
    p.line([(NORMAL, " " * 49 + "Datum:      " + date)])
    p.line([(SMALL, " " * 11), (SMALL_UNDER, s["name1"] + " · " + s["strasse"] + " · " + s["ort"])],
           advance=ADDRESS.cell)
    p.line([(ADDRESS, " " * 10 + a["anrede"] + " " + a["firma"])])
    p.line([(ADDRESS, " " * 10 + a["vorname"] + " " + a["name"])])
    p.line([(ADDRESS, " " * 10 + a["strasse"])])
    p.line([(ADDRESS, "")])
    p.line([(ADDRESS, " " * 10), (ADDRESS_BOLD, a["plz"] + " " + a["ort"])], advance=H0)
    p.blank(2)
    p.line([(NORMAL, " " * 10), (BOLD, "Unser Angebot")])
    p.blank(2)
    for text in ("Sehr geehrte Damen und Herren,", "",
                 "vielen Dank für Ihr Interesse an unseren Leistungen. Gern senden",
                 "wir Ihnen unser aktuelles Angebot zu. Für Rückfragen erreichen",
                 "Sie uns telefonisch unter " + s["telefon"] + ".", "",
                 "Wir freuen uns auf Ihre Antwort.", "", "Mit freundlichen Grüßen", "", "", "", s["name1"]):
        if text:
            p.line([(NORMAL, " " * 10 + text)])
        else:
            p.blank()
    p.rule(25.4, 274, 190, 274)
    p.y = 274 * MM + H0
    p.line([(SMALL, " " * 14 + s["name1"] + " · " + s["strasse"] + " · " + s["ort"] + " · Telefon " + s["telefon"])])
    p.line([(SMALL, " " * 14 + "Bank: " + s["bank"] + " BLZ " + s["blz"] + " Konto " + s["konto"])])
    p.line([(SMALL, " " * 14 + "Seite 1")])
    c.showPage()


def fit(text, width):
    return text[:width].ljust(width)


def address_list(c, addresses, date):
    pages = 0
    for start in range(0, max(len(addresses), 1), 45):
        pages += 1
        p = Page(c)
        p.blank()
        p.line([(NORMAL, "    "), (WIDE_BOLD, "Adressenliste"),
                (NORMAL, " " * 29 + "Seite " + str(pages))])
        p.line([(NORMAL, "    " + SENDER["name1"] + "      Stand: " + date)])
        p.blank()
        p.line([(NARROW_BOLD, "    Nr.   Kd.-Nr. Name                 Vorname      Straße               PLZ    Ort"
                              "                Telefon")])
        p.rule(8, 25.011, 202, 25.011)
        p.blank()
        for n, a in enumerate(addresses[start:start + 45], start + 1):
            p.line([(NARROW, "    " + fit(str(n), 5) + " " + fit(a["nummer"], 7) + " " + fit(a["name"], 20) + " "
                     + fit(a["vorname"], 12) + " " + fit(a["strasse"], 20) + " " + fit(a["plz"], 6) + " "
                     + fit(a["ort"], 18) + " " + fit(a["telefon"], 13))])
        c.showPage()
    return pages


def main():
    kind, database, output = sys.argv[1:4]
    c = canvas.Canvas(output, pagesize=(PAGE_W, PAGE_H))
    date = "05.03.2024"
    if kind == "letters":
        pages = 0
        for a in records(database):
            letter(c, a, date)
            pages += 1
    else:
        pages = address_list(c, list(records(database)), date)
    c.save()
    print(pages, "Seite(n)")


if __name__ == "__main__":
    main()

"""Reads back the workbook vexal-calc exported from tests/golden/export/budget.vxlx:
one worksheet per sheet, texts, numbers, units and the totals as formulas that
add up the cells above them, with their values stored; a date as a date."""
import datetime
import sys

import openpyxl


def fail(message):
    print(message)
    sys.exit(1)


def main(path):
    formulas = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    if formulas.sheetnames != ["Household", "Savings", "Scratch"]:
        fail(f"worksheets {formulas.sheetnames}")
    sheet, cached = formulas["Household"], values["Household"]
    expect = {
        "A1": "# Monthly costs", "A2": "rent = 500", "B2": 500, "B3": 365.5,
        "A5": 'phone & "net" <fast>: 39.99', "B5": 39.99,
        "B6": "=SUM(B2:B5)", "B11": "=SUM(B2:B5,B8:B9)", "C11": None,
    }
    for cell, want in expect.items():
        got = sheet[cell].value
        if got != want and not (isinstance(want, float) and abs(got - want) < 1e-9):
            fail(f"{cell}: {got!r}, wanted {want!r}")
    if abs(cached["B6"].value - 997.89) > 1e-9 or abs(cached["B11"].value - 1242.09) > 1e-9:
        fail(f"stored totals {cached['B6'].value} {cached['B11'].value}")
    if sheet["B12"].value != "=AVERAGE(B2:B5,B8:B9)":
        fail(f"average: {sheet['B12'].value!r}")
    if sheet["B2"].number_format != "#,##0.00":
        fail(f"number format {sheet['B2'].number_format}")
    savings = formulas["Savings"]
    if savings["B2"].value != 6000:
        fail(f"Savings B2: {savings['B2'].value!r}")
    # The settings' date format yyyy-MM-dd, in the spreadsheet's codes.
    due = savings["B4"]
    if not due.is_date or due.value != datetime.datetime(2024, 2, 29) or \
            due.number_format != "yyyy-mm-dd" or savings["C4"].value is not None:
        fail(f"due: {due.value!r} as {due.number_format!r}, unit {savings['C4'].value!r}")
    if savings["B5"].value != 12.5 or savings["C5"].value != "EUR":
        fail(f"fee: {savings['B5'].value!r} {savings['C5'].value!r}")
    # A percentage stays one: 0.15 shown as 15.00%.
    tip = savings["B6"]
    if abs(tip.value - 0.15) > 1e-12 or tip.number_format != "#,##0.00%":
        fail(f"tip: {tip.value!r} as {tip.number_format!r}")


main(sys.argv[1])

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_grade_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli_output.h"
#include "support/visible_text.h"

namespace kelvo::cli {

namespace {

std::string Html(const std::string& Text) {
    const std::string S = VisibleText(Text, 2000);
    std::string H;
    for (const char C : S) {
        switch (C) {
        case '<':
            H += "&lt;";
            break;
        case '>':
            H += "&gt;";
            break;
        case '&':
            H += "&amp;";
            break;
        case '"':
            H += "&quot;";
            break;
        default:
            H += C;
        }
    }
    return H;
}

std::string Seconds(double S) {
    char B[32];
    std::snprintf(B, sizeof B, "%.3f", S);
    return B;
}

std::string FixedText(const TWorkResult& R, bool Checked) {
    if (!Checked || R.Fixed.empty()) return "";
    return R.Fixed == "Ok" ? "ok" : R.Fixed;
}

// The page's script: a click on a column's head sorts the rows by it (numbers as numbers).
constexpr const char* SortScript = R"(<script>
function sortBy(col) {
  const t = document.getElementById('works'), b = t.tBodies[0];
  const rows = Array.from(b.rows), up = t.dataset.col == col && t.dataset.dir != 'up';
  t.dataset.col = col; t.dataset.dir = up ? 'up' : 'down';
  const key = r => { const c = r.cells[col], v = c.dataset.v ?? c.textContent; const n = parseFloat(v);
                     return isNaN(n) ? v : n; };
  rows.sort((a, b) => { const x = key(a), y = key(b); return (x < y ? -1 : x > y ? 1 : 0) * (up ? 1 : -1); });
  rows.forEach(r => b.appendChild(r));
}
</script>
)";

} // namespace

std::string ScoreText(double Score) {
    char B[32];
    std::snprintf(B, sizeof B, "%.1f", Score);
    std::string S = B;
    if (S.size() > 2 && S.compare(S.size() - 2, 2, ".0") == 0) S.resize(S.size() - 2);
    return S;
}

void FinishResult(TWorkResult& R) {
    R.Failure.clear();
    if (R.Load.empty() && R.Reason.empty()) R.Reason = "no answer";
    if (!R.Load.empty() && R.Load != "Ok")
        R.Failure = "does not load: " + R.Load;
    else if (!R.Fixed.empty() && R.Fixed != "Ok")
        R.Failure = "fixed elements of the task " + R.Fixed;
    else if (!R.Reason.empty())
        R.Failure = R.Reason;
    R.Score = R.Failure.empty() && R.Rows > 0 ? 100.0 * R.Passed / R.Rows : 0;
}

TGradeSummary Summarise(const std::vector<TWorkResult>& Results) {
    TGradeSummary S;
    S.Works = Results.size();
    double Sum = 0;
    for (const TWorkResult& R : Results) {
        Sum += R.Score;
        S.Full += R.Score >= 100;
        S.Failed += !R.Failure.empty();
        S.Buckets[static_cast<size_t>(std::clamp(std::floor(R.Score / 10), 0.0, 10.0))]++;
    }
    S.Mean = S.Works ? Sum / static_cast<double>(S.Works) : 0;
    return S;
}

std::string SummaryLine(const TGradeSummary& S) {
    return "Graded " + std::to_string(S.Works) + " works: mean score " + ScoreText(S.Mean) + ", " +
           std::to_string(S.Full) + " full marks, " + std::to_string(S.Failed) + " failed\n";
}

std::string CsvReport(const std::vector<TWorkResult>& Results, bool FixedChecked) {
    std::string S =
        "file,loaded,fixed,rows,passed,score,first_failing_line,expected,actual,seconds,failure\r\n";
    for (const TWorkResult& R : Results)
        S += Csv(R.File) + "," + (R.Load == "Ok" ? "yes" : "no") + "," + Csv(FixedText(R, FixedChecked)) +
             "," + std::to_string(R.Rows) + "," + std::to_string(R.Passed) + "," + ScoreText(R.Score) + "," +
             (R.FirstLine > 0 ? std::to_string(R.FirstLine) : "") + "," + Csv(R.Expected) + "," +
             Csv(R.Actual) + "," + Seconds(R.Seconds) + "," + Csv(R.Failure) + "\r\n";
    return S;
}

std::string HtmlReport(const std::vector<TWorkResult>& Results, const TGradeSummary& Summary,
                       const std::string& Table, const std::string& Task, bool FixedChecked) {
    std::string S =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Grades: " + Html(Table) +
        "</title>\n<style>body{font-family:sans-serif}table{border-collapse:collapse}"
        "td,th{border:1px solid #bbb;padding:2px 6px}th{cursor:pointer;background:#eee}"
        ".fail{color:#a00}.bar{background:#48c;height:1em;display:inline-block}</style>\n" +
        SortScript + "</head><body>\n<h1>Grades</h1>\n<p>Table: " + Html(Table) +
        (Task.empty() ? "" : "<br>Task: " + Html(Task)) + "</p>\n";
    S += "<h2>Summary</h2>\n<p>" + std::to_string(Summary.Works) + " works, mean score " +
         ScoreText(Summary.Mean) + ", " + std::to_string(Summary.Full) + " full marks, " +
         std::to_string(Summary.Failed) +
         " failed.</p>\n<table id=\"distribution\"><tr><th>score</th><th>works</th></tr>\n";
    for (size_t B = 0; B < Summary.Buckets.size(); ++B) {
        const std::string Range = B == 10 ? "100" : std::to_string(B * 10) + "–" + std::to_string(B * 10 + 9);
        S += "<tr><td>" + Range + "</td><td>" + std::to_string(Summary.Buckets[B]) +
             " <span class=\"bar\" style=\"width:" + std::to_string(Summary.Buckets[B] * 12) +
             "px\"></span></td></tr>\n";
    }
    S += "</table>\n<h2>Works</h2>\n<p>Click a column's head to sort by it.</p>\n<table "
         "id=\"works\"><thead><tr>";
    const char* Heads[] = {"file",    "loaded", "fixed", "passed", "rows", "score", "first failing row",
                           "seconds", "failure"};
    for (size_t I = 0; I < std::size(Heads); ++I)
        S += "<th onclick=\"sortBy(" + std::to_string(I) + ")\">" + Heads[I] + "</th>";
    S += "</tr></thead><tbody>\n";
    for (size_t I = 0; I < Results.size(); ++I) {
        const TWorkResult& R = Results[I];
        const std::string First =
            R.FirstLine > 0 ? std::to_string(R.FirstLine) + ": expected " + R.Expected + ", got " + R.Actual
                            : "";
        S += "<tr" + std::string(R.Failure.empty() ? "" : " class=\"fail\"") + "><td><a href=\"#w" +
             std::to_string(I) + "\">" + Html(R.File) + "</a></td><td>" + (R.Load == "Ok" ? "yes" : "no") +
             "</td><td>" + Html(FixedText(R, FixedChecked)) + "</td><td>" + std::to_string(R.Passed) +
             "</td><td>" + std::to_string(R.Rows) + "</td><td data-v=\"" + ScoreText(R.Score) + "\">" +
             ScoreText(R.Score) + "</td><td data-v=\"" + std::to_string(R.FirstLine) + "\">" + Html(First) +
             "</td><td>" + Seconds(R.Seconds) + "</td><td>" + Html(R.Failure) + "</td></tr>\n";
    }
    S += "</tbody></table>\n<h2>Failing rows by work</h2>\n";
    for (size_t I = 0; I < Results.size(); ++I) {
        const TWorkResult& R = Results[I];
        if (R.Failing.empty() && R.Failure.empty()) continue;
        S += "<h3 id=\"w" + std::to_string(I) + "\">" + Html(R.File) + "</h3>\n";
        if (!R.Failure.empty()) S += "<p class=\"fail\">" + Html(R.Failure) + "</p>\n";
        if (!R.Failing.empty()) {
            S += "<ul>\n";
            for (const std::string& F : R.Failing)
                S += "<li>row " + Html(F) + "</li>\n";
            S += "</ul>\n";
        }
    }
    return S + "</body></html>\n";
}

} // namespace kelvo::cli

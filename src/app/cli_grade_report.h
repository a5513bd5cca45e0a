// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli grade's results and reports: one result per work, the CSV line per work and the
// HTML page with the sortable table, the summary and each work's failing rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::cli {

struct TWorkResult {
    std::string File;
    // "Ok" or why the work did not load; empty when the grading stopped before the load.
    std::string Load;
    // "Ok", or the fixed elements of the task the work lacks; empty when not checked.
    std::string Fixed;
    int32_t Rows = 0;
    int32_t Passed = 0;
    // The first failing row's line in the table (0: none), with its expected and actual outputs.
    int32_t FirstLine = 0;
    std::string Expected, Actual;
    std::vector<std::string> Failing;
    // Why the work was graded failed beside its rows (a limit, a crash, a table that does not fit).
    std::string Reason;
    double Seconds = 0;
    // Worked out by FinishResult: the failure that gives the work no score (empty when graded by
    // its rows) and the score, 0 to 100.
    std::string Failure;
    double Score = 0;
};

// Sets Failure and Score from the rest.
void FinishResult(TWorkResult& R);
std::string ScoreText(double Score);

struct TGradeSummary {
    size_t Works = 0, Full = 0, Failed = 0;
    double Mean = 0;
    // Works by score: 0-9, 10-19, ..., 90-99, 100.
    std::vector<size_t> Buckets = std::vector<size_t>(11, 0);
};
TGradeSummary Summarise(const std::vector<TWorkResult>& Results);
std::string SummaryLine(const TGradeSummary& S);

std::string CsvReport(const std::vector<TWorkResult>& Results, bool FixedChecked);
std::string HtmlReport(const std::vector<TWorkResult>& Results, const TGradeSummary& Summary,
                       const std::string& Table, const std::string& Task, bool FixedChecked);

} // namespace kelvo::cli

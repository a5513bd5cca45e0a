# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli test: checking schemes against tables of test vectors. Included from this folder's
# CMakeLists.txt.
set(EX ${CMAKE_SOURCE_DIR}/examples)
set(VEC_DIR ${CMAKE_CURRENT_BINARY_DIR}/vectors)

# The shipped examples pass.
kelvo_cli_test(vectors_half_adder_example 0 ARGS test ${EX}/half_adder.kvo ${EX}/half_adder.vectors.csv
  STDOUT "^Rows checked: 4, passed: 4, failed: 0\n$")
kelvo_cli_test(vectors_counter_example 0 ARGS test ${EX}/counter.kvo ${EX}/counter.vectors.csv
  STDOUT "^Rows checked: 8, passed: 8, failed: 0\n$")
# The four-bit adder of nested subschemes, every one of its 512 input rows.
kelvo_cli_test(vectors_adder4_example 0 ARGS test ${EX}/adder4.kvo ${EX}/adder4.csv
  STDOUT "^Rows checked: 512, passed: 512, failed: 0\n$")
# Every input kind (on/off level, switch and keyboard in decimal and hexadecimal) and output kind
# (lamp, voltmeter within the tolerance), x and empty cells as don't-cares.
kelvo_cli_test(vectors_every_kind 0 ARGS test ${F}/sources_all.kvo ${F}/vectors_sources.csv
  STDOUT "passed: 4, failed: 0")
# A tighter tolerance makes the voltmeter row fail.
kelvo_cli_test(vectors_tolerance 4 ARGS test ${F}/sources_all.kvo ${F}/vectors_sources.csv --tolerance 1e-9
  STDOUT "^Row 4: V: expected 3\\.5000004, got 3\\.5\nRows checked: 4, passed: 3, failed: 1\n$")

# Failing rows: each printed with every wrong output, then the summary; exit code 4.
kelvo_cli_test(vectors_failing_rows 4 ARGS test ${EX}/half_adder.kvo ${F}/vectors_failing.csv
  STDOUT "^Row 3: S: expected 1, got 0; C: expected 0, got 1\nRow 5: S: expected 0, got 1\nRows checked: 4, passed: 2, failed: 2\n$")

# A running generator never settles: a clear failure naming the limit.
file(WRITE ${VEC_DIR}/unsettled.csv "cnt\n0\n")
kelvo_cli_test(vectors_never_settles 4 ARGS test ${EX}/counter.kvo ${VEC_DIR}/unsettled.csv
  STDOUT "^Row 2: outputs did not settle in 100 passes; cnt: expected 0, got 1\n")
kelvo_cli_test(vectors_pass_limit 4 ARGS test ${EX}/counter.kvo ${VEC_DIR}/unsettled.csv --limit 2
  STDOUT "^Row 2: outputs did not settle in 2 passes\n")

# Semicolons, quoted names, comments and blank lines.
file(WRITE ${VEC_DIR}/semicolons.csv "# comment\n\n\"A\";B;\"S\";C\r\n1;1;0;1\r\n\n0;1;1;0\r\n")
kelvo_cli_test(vectors_semicolons 0 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/semicolons.csv
  STDOUT "passed: 2, failed: 0")

# Tables that cannot be used: exit code 1 with the reason; a scheme that does not load: 2.
file(WRITE ${VEC_DIR}/unknown.csv "A,Q\n1,1\n")
kelvo_cli_test(vectors_unknown_name 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/unknown.csv
  STDOUT "^$" STDERR "В схеме нет входа или выхода с именем «Q»")
file(WRITE ${VEC_DIR}/wrong_kind.csv "title,S\n1,1\n")
kelvo_cli_test(vectors_wrong_kind 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/wrong_kind.csv
  STDERR "Элемент «title» \\(TText\\) не может быть входом или выходом таблицы")
file(WRITE ${VEC_DIR}/no_output.csv "A,B\n1,1\n")
kelvo_cli_test(vectors_no_output 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/no_output.csv
  STDERR "В таблице нет ни одного выхода")
file(WRITE ${VEC_DIR}/bad_lamp.csv "A,B,S\n1,0,2\n")
kelvo_cli_test(vectors_bad_lamp_value 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/bad_lamp.csv
  STDERR "строка 2, столбец «S»: ожидается 0, 1 или x, а не «2»")
file(WRITE ${VEC_DIR}/bad_switch.csv "passes,sel,b0\n1,16,1\n")
kelvo_cli_test(vectors_bad_switch_value 1 ARGS test ${F}/sources_all.kvo ${VEC_DIR}/bad_switch.csv
  STDERR "ожидается число от 0 до 15")
file(WRITE ${VEC_DIR}/bad_passes.csv "passes,A,S\n-1,1,1\n")
kelvo_cli_test(vectors_bad_passes 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/bad_passes.csv
  STDERR "число проходов должно быть целым")
file(WRITE ${VEC_DIR}/short_row.csv "A,B,S\n1,0\n")
kelvo_cli_test(vectors_short_row 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/short_row.csv
  STDERR "В строке 2 2 знач., а в заголовке 3")
file(WRITE ${VEC_DIR}/twice.csv "A,S,A\n1,1,1\n")
kelvo_cli_test(vectors_column_twice 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/twice.csv
  STDERR "Столбец «A» указан в заголовке дважды")
kelvo_cli_test(vectors_missing_table 1 ARGS test ${EX}/half_adder.kvo ${VEC_DIR}/none.csv
  STDERR "Не удалось открыть файл")
kelvo_cli_test(vectors_scheme_not_loaded 2 ARGS test ${F}/version3.kvo ${EX}/half_adder.vectors.csv
  STDERR "^Неподдерживаемая версия файла 3\\.0\n$")
kelvo_cli_test(vectors_needs_two_files 1 ARGS test ${EX}/half_adder.kvo STDERR "test needs a scheme file and a table file")
kelvo_cli_test(vectors_bad_limit 1 ARGS test ${EX}/half_adder.kvo ${EX}/half_adder.vectors.csv --limit 0
  STDERR "--limit needs a whole number")
# A pass that fails while a row runs: exit code 3.
file(WRITE ${VEC_DIR}/fails.kvo "Kelvo\r\n2.0\r\n2\r\n"
  "Lamp \"L\": x=20; y=30; Color=clRed; FontSize=10; Text=; Inputs:(\"\", 0, -1, -1); Outputs:\r\n"
  "Not \"\": x=1; y=2; Inputs:; Outputs:\r\n")
file(WRITE ${VEC_DIR}/fails.csv "L\n0\n")
kelvo_cli_test(vectors_pass_error 3 ARGS test ${VEC_DIR}/fails.kvo ${VEC_DIR}/fails.csv
  STDERR "^kelvo-cli: simulation error in row 2, pass 1\n$")

# Value change dumps of a run: every named element by default, or the probed ones.
kelvo_cli_test(vcd_named_elements 0 ARGS run ${EX}/counter.kvo --passes 20 --vcd ${VEC_DIR}/counter.vcd --out ${VEC_DIR}/counter_out.kvo
  OUT_FILE ${VEC_DIR}/counter.vcd
  OUT_MATCH "^\\$version Kelvo \\$end\n.*\\$timescale 100 ms \\$end\n\\$scope module scheme \\$end\n\\$var wire 1 ! clk \\$end\n\\$scope module cnt \\$end\n\\$var wire 1 \" 1 \\$end\n.*\\$scope module digit \\$end\n.*\\$enddefinitions \\$end\n#0\n\\$dumpvars\n0!\n.*\\$end\n#3\n1!\n1\"\n.*#20\n$")
kelvo_cli_test(vcd_probe 0 ARGS run ${F}/sources_all.kvo --passes 3 --vcd ${VEC_DIR}/probe.vcd --probe V --probe sel --out ${VEC_DIR}/probe_out.kvo
  OUT_FILE ${VEC_DIR}/probe.vcd
  OUT_MATCH "\\$scope module scheme \\$end\n\\$var wire 1 ! V \\$end\n\\$scope module sel \\$end\n\\$var wire 1 \" 1 \\$end\n\\$var wire 1 # 2 \\$end\n\\$var wire 1 \\$ 4 \\$end\n\\$var wire 1 % 8 \\$end\n\\$upscope \\$end\n\\$upscope \\$end\n\\$enddefinitions \\$end\n#0\n\\$dumpvars\n0!\n0\"\n0#\n0\\$\n0%\n\\$end\n#1\n1\"\n1\\$\n#3\n$")
# Inner signals probed by path; each subscheme is a scope nested in the scopes of those around it.
kelvo_cli_test(vcd_probe_subscheme_path 0 ARGS run ${EX}/adder4.kvo --passes 2 --vcd ${VEC_DIR}/adder4.vcd --probe add4.fa2.S --probe A0 --out ${VEC_DIR}/adder4_out.kvo
  OUT_FILE ${VEC_DIR}/adder4.vcd
  OUT_MATCH "\\$scope module scheme \\$end\n\\$var wire 1 \" A0 \\$end\n\\$scope module add4 \\$end\n\\$scope module fa2 \\$end\n\\$var wire 1 ! S \\$end\n\\$upscope \\$end\n\\$upscope \\$end\n\\$upscope \\$end\n\\$enddefinitions \\$end\n")
kelvo_cli_test(vcd_unknown_probe 1 ARGS run ${EX}/counter.kvo --vcd ${VEC_DIR}/x.vcd --probe nobody
  STDERR "В схеме нет элемента с именем «nobody»")
kelvo_cli_test(vcd_unwritable 1 ARGS run ${EX}/counter.kvo --vcd ${VEC_DIR}/no/such/dir/x.vcd --out ${VEC_DIR}/x.kvo
  STDERR "Не удалось записать файл")
kelvo_cli_test(vcd_probe_without_vcd 1 ARGS run ${EX}/counter.kvo --probe cnt STDERR "--probe needs --vcd")
# No passes: the dump holds the loaded values at time 0 only.
kelvo_cli_test(vcd_zero_passes 0 ARGS run ${EX}/half_adder.kvo --passes 0 --vcd ${VEC_DIR}/zero.vcd --probe S --out ${VEC_DIR}/zero.kvo
  OUT_FILE ${VEC_DIR}/zero.vcd
  OUT_MATCH "\\$var wire 1 ! S \\$end\n\\$upscope \\$end\n\\$enddefinitions \\$end\n#0\n\\$dumpvars\n0!\n\\$end\n$")

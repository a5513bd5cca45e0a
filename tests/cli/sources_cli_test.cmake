# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli on a scheme with every source and display kind: generator, on/off source, switch,
# keyboard, lamp and voltmeter. Included from this folder's CMakeLists.txt.
set(SRC ${KELVO_FIXTURES}/sources_all.kvo)
kelvo_cli_test(sources_all_round_trip 0 ARGS run ${SRC} --passes 0 SAME_AS ${SRC})
# Pass 2: the 5 Hz generator is high and lights its lamp; the on/off source is off after loading;
# switch position 5 lights bits 0 and 2; the keyboard's stored key 11 drives outputs 1 and 8.
kelvo_cli_test(sources_all_two_passes 0 ARGS run ${SRC} --passes 2
  STDOUT "Generator \"clk\": x=20; y=20; Freq=5; Outputs:\\(\"\", 1, 1, 0\\)\r\nLamp \"\": [^\r]*Inputs:\\(\"\", 1, 0, 0\\); Outputs:\r\nOnOff [^\r]*Outputs:\\(\"\", 0, 3, 0\\)\r\nVoltmeter \"V\": x=100; y=105; Inputs:\\(\"\", 0, 2, 0\\); Outputs:\r\nSwitch [^\r]*\r\nLamp \"b0\": [^\r]*Inputs:\\(\"\", 1, 4, 0\\)[^\r]*\r\nLamp \"b1\": [^\r]*Inputs:\\(\"\", 0, 4, 1\\)[^\r]*\r\nLamp \"b2\": [^\r]*Text=ON; Inputs:\\(\"\", 1, 4, 2\\)[^\r]*\r\nLamp \"b3\": [^\r]*Inputs:\\(\"\", 0, 4, 3\\)[^\r]*\r\nKeyboard [^\r]*Ввод; Value=11;[^\r]*\r\nVoltmeter \"k1\": [^\r]*Inputs:\\(\"\", 1, 9, 0\\)[^\r]*\r\nVoltmeter \"k8\": [^\r]*Inputs:\\(\"\", 1, 9, 3\\)")
kelvo_cli_test(sources_all_three_passes 0 ARGS run ${SRC} --passes 3
  STDOUT "Generator \"clk\": [^\r]*Outputs:\\(\"\", 0, 1, 0\\)\r\nLamp \"\": [^\r]*Inputs:\\(\"\", 0, 0, 0\\)")

# Older files: the lamp's layout of version 1.0 (no font size, no text) and the on/off source
# of versions before 2.0 (the stored level is not used: every source outputs 1 when on). The
# files are written here; loading and writing back gives the version 2.0 records.
set(OLD_DIR ${CMAKE_CURRENT_BINARY_DIR}/sources_old)
set(OLD_PINS "Inputs:; Outputs:(\"1\", 0, -1, -1), (\"2\", 0, -1, -1), (\"4\", 0, -1, -1), (\"8\", 0, -1, -1)")
file(WRITE ${OLD_DIR}/v10.kvo
  "Kelvo\r\n1.0\r\n"
  "OnOff: x=20; y=20; Value=0.2; Inputs:; Outputs:(\"\", 0, 1, 0)\r\n"
  "Lamp: x=100; y=20; Color=$00123456; Inputs:(\"\", 0, 0, 0); Outputs:\r\n"
  "Generator: x=20; y=80; Freq=0.5; Outputs:(\"\", 0, -1, -1)\r\n")
file(WRITE ${OLD_DIR}/v10_saved.kvo
  "Kelvo\r\n2.0\r\n3\r\n"
  "OnOff \"\": x=20; y=20; Value=1; Inputs:; Outputs:(\"\", 0, 1, 0)\r\n"
  "Lamp \"\": x=100; y=20; Color=$00123456; FontSize=10; Text=; Inputs:(\"\", 0, 0, 0); Outputs:\r\n"
  "Generator \"\": x=20; y=80; Freq=0.5; Outputs:(\"\", 0, -1, -1)\r\n")
file(WRITE ${OLD_DIR}/v11.kvo
  "Kelvo\r\n1.1\r\n"
  "OnOff: x=20; y=20; Value=0.2; Inputs:; Outputs:(\"\", 0, 1, 0)\r\n"
  "Lamp: x=100; y=20; Color=clgreen; FontSize=12; Text=ON; Inputs:(\"\", 0, 0, 0); Outputs:\r\n"
  "Switch: x=20; y=80; Value=6; ${OLD_PINS}\r\n"
  "Keyboard: x=20; y=180; KeyNames: a#b; Value=0; ${OLD_PINS}\r\n")
file(WRITE ${OLD_DIR}/v11_saved.kvo
  "Kelvo\r\n2.0\r\n4\r\n"
  "OnOff \"\": x=20; y=20; Value=1; Inputs:; Outputs:(\"\", 0, 1, 0)\r\n"
  "Lamp \"\": x=100; y=20; Color=clGreen; FontSize=12; Text=ON; Inputs:(\"\", 0, 0, 0); Outputs:\r\n"
  "Switch \"\": x=20; y=80; Value=6; ${OLD_PINS}\r\n"
  "Keyboard \"\": x=20; y=180; KeyNames: a#b#2#3#4#5#6#7#8#9#A#B#C#D#E#F; Value=0; ${OLD_PINS}\r\n")
kelvo_cli_test(sources_version_1_0 0 ARGS run ${OLD_DIR}/v10.kvo --passes 0 SAME_AS ${OLD_DIR}/v10_saved.kvo)
kelvo_cli_test(sources_version_1_1 0 ARGS run ${OLD_DIR}/v11.kvo --passes 0 SAME_AS ${OLD_DIR}/v11_saved.kvo)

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

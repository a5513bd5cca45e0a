<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Bus</name>
    <message>
        <source>Сначала нужно подулючить к шине выходы других элементов</source>
        <translation>Connect other elements&apos; outputs to the bus first</translation>
    </message>
    <message>
        <source>Сначала нужно подключить к шине выходы других элементов</source>
        <translation>Connect other elements&apos; outputs to the bus first</translation>
    </message>
    <message>
        <source>Подключить все выходы элемента к шине?</source>
        <translation>Connect all the element&apos;s outputs to the bus?</translation>
    </message>
    <message>
        <source>Подключить все входы элемента к шине?</source>
        <translation>Connect all the element&apos;s inputs to the bus?</translation>
    </message>
    <message>
        <source>Вход уже подключен</source>
        <translation>The input is already connected</translation>
    </message>
</context>
<context>
    <name>CommandStack</name>
    <message>
        <source>элемента</source>
        <translation>elements</translation>
    </message>
    <message>
        <source>элементов</source>
        <translation>elements</translation>
    </message>
    <message>
        <source>соединение</source>
        <translation>wire</translation>
    </message>
    <message>
        <source>рисование шины</source>
        <translation>drawing a bus</translation>
    </message>
    <message>
        <source>удаление </source>
        <translation>deleting </translation>
    </message>
    <message>
        <source>добавление </source>
        <translation>adding </translation>
    </message>
    <message>
        <source>изменение </source>
        <translation>change of </translation>
    </message>
    <message>
        <source>правка схемы</source>
        <translation>scheme edit</translation>
    </message>
</context>
<context>
    <name>CommandStack.One</name>
    <message>
        <source>элемента</source>
        <translation>an element</translation>
    </message>
</context>
<context>
    <name>Counter</name>
    <message>
        <source>СТ</source>
        <translation>CT</translation>
    </message>
</context>
<context>
    <name>ExportImage</name>
    <message>
        <source>Неизвестный формат изображения «</source>
        <translation>Unknown image format &quot;</translation>
    </message>
    <message>
        <source>»: выберите svg, png или pdf</source>
        <translation>&quot;: choose svg, png or pdf</translation>
    </message>
    <message>
        <source>Нет выделенных элементов</source>
        <translation>No elements are selected</translation>
    </message>
    <message>
        <source>Схема пуста: нечего изображать</source>
        <translation>The scheme is empty: nothing to draw</translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
    <message>
        <source>Изображение слишком велико (</source>
        <translation>The image is too large (</translation>
    </message>
    <message>
        <source>): уменьшите масштаб</source>
        <translation>): reduce the scale</translation>
    </message>
    <message>
        <source>Не хватает памяти для изображения</source>
        <translation>Not enough memory for the image</translation>
    </message>
    <message>
        <source>Схема пуста: нечего печатать</source>
        <translation>The scheme is empty: nothing to print</translation>
    </message>
    <message>
        <source>Не удалось начать печать</source>
        <translation>Cannot start printing</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Схемы Kelvo (*.kvo)</source>
        <translation>Kelvo schemes (*.kvo)</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Сохранить изменения в схеме?</source>
        <translation>Save the changes to the scheme?</translation>
    </message>
    <message>
        <source>Загружено элементов: %1</source>
        <translation>Elements loaded: %1</translation>
    </message>
    <message>
        <source>Ошибка загрузки схемы из файла </source>
        <translation>Error loading the scheme from the file </translation>
    </message>
    <message>
        <source>Файл изменён другой программой. Перезаписать?</source>
        <translation>The file was changed by another program. Overwrite it?</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Перезаписать его?</source>
        <translation>The file %1 already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Открыть схему</source>
        <translation>Open Scheme</translation>
    </message>
    <message>
        <source>Сохранить схему</source>
        <translation>Save Scheme</translation>
    </message>
    <message>
        <source>Загрузка прервана</source>
        <translation>Loading cancelled</translation>
    </message>
</context>
<context>
    <name>FileSave</name>
    <message>
        <source>Не задано имя файла</source>
        <translation>No file name given</translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
</context>
<context>
    <name>FileWrite</name>
    <message>
        <source>ошибка записи: на диске нет места</source>
        <translation>write error: no space left on the disk</translation>
    </message>
    <message>
        <source>ошибка записи: файл превысил допустимый размер</source>
        <translation>write error: the file exceeded the size limit</translation>
    </message>
    <message>
        <source>ошибка записи: превышена дисковая квота</source>
        <translation>write error: disk quota exceeded</translation>
    </message>
    <message>
        <source>ошибка записи (</source>
        <translation>write error (</translation>
    </message>
    <message>
        <source>не удалось создать временный файл (</source>
        <translation>cannot create a temporary file (</translation>
    </message>
    <message>
        <source>не удалось открыть (</source>
        <translation>cannot open (</translation>
    </message>
    <message>
        <source>символьные ссылки образуют петлю</source>
        <translation>the symbolic links form a loop</translation>
    </message>
    <message>
        <source>не удалось прочитать символьную ссылку (</source>
        <translation>cannot read the symbolic link (</translation>
    </message>
    <message>
        <source>не удалось открыть файл (</source>
        <translation>cannot open the file (</translation>
    </message>
    <message>
        <source>файл занят: его сохраняет другая программа</source>
        <translation>the file is busy: another program is saving it</translation>
    </message>
    <message>
        <source>не удалось заменить файл (</source>
        <translation>cannot replace the file (</translation>
    </message>
    <message>
        <source>не удалось сохранить прежнее содержимое (</source>
        <translation>cannot keep the former contents (</translation>
    </message>
    <message>
        <source>; прежнее содержимое восстановлено</source>
        <translation>; the former contents were restored</translation>
    </message>
    <message>
        <source>; прежнее содержимое сохранено в </source>
        <translation>; the former contents were kept in </translation>
    </message>
    <message>
        <source>из канала никто не читает</source>
        <translation>nobody reads from the pipe</translation>
    </message>
    <message>
        <source>не указано имя файла</source>
        <translation>no file name given</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это сокет, а не файл</source>
        <translation>it is a socket, not a file</translation>
    </message>
    <message>
        <source>нет доступа на запись (</source>
        <translation>no write permission (</translation>
    </message>
</context>
<context>
    <name>Formula</name>
    <message>
        <source>позиция </source>
        <translation>position </translation>
    </message>
    <message>
        <source>нет закрывающей «}» у имени</source>
        <translation>no closing «}» after the name</translation>
    </message>
    <message>
        <source>пустое имя в «{}»</source>
        <translation>empty name in «{}»</translation>
    </message>
    <message>
        <source>ожидалось 0 или 1, а не «</source>
        <translation>0 or 1 expected, not «</translation>
    </message>
    <message>
        <source>недопустимый символ «</source>
        <translation>invalid character «</translation>
    </message>
    <message>
        <source>не хватает «)» к «(» в позиции </source>
        <translation>missing «)» for the «(» at position </translation>
    </message>
    <message>
        <source>формула оборвалась: ожидалось имя входа, 0, 1, «¬» или «(»</source>
        <translation>the formula ends early: an input name, 0, 1, «¬» or «(» expected</translation>
    </message>
    <message>
        <source>ожидалось имя входа, 0, 1, «¬» или «(», а не «</source>
        <translation>an input name, 0, 1, «¬» or «(» expected, not «</translation>
    </message>
    <message>
        <source>выход «</source>
        <translation>output «</translation>
    </message>
    <message>
        <source>» задан дважды</source>
        <translation>» is given twice</translation>
    </message>
    <message>
        <source>лишняя «)»</source>
        <translation>an extra «)»</translation>
    </message>
    <message>
        <source>«=» может стоять только после имени выхода в начале формулы</source>
        <translation>«=» may only follow an output&apos;s name at the start of the formula</translation>
    </message>
    <message>
        <source>неожиданный символ «</source>
        <translation>unexpected character «</translation>
    </message>
    <message>
        <source>пустая формула</source>
        <translation>empty formula</translation>
    </message>
    <message>
        <source>» — выход, его нельзя использовать как вход</source>
        <translation>» is an output and cannot be used as an input</translation>
    </message>
    <message>
        <source>слишком много входов: </source>
        <translation>too many inputs: </translation>
    </message>
    <message>
        <source> (не больше 20)</source>
        <translation> (at most 20)</translation>
    </message>
    <message>
        <source>Ошибка в формуле, </source>
        <translation>Error in the formula, </translation>
    </message>
</context>
<context>
    <name>Fragment</name>
    <message>
        <source>В буфере обмена нет фрагмента схемы Kelvo</source>
        <translation>The clipboard holds no Kelvo scheme fragment</translation>
    </message>
    <message>
        <source>Фрагмент не помещается в схему</source>
        <translation>The fragment does not fit into the scheme</translation>
    </message>
</context>
<context>
    <name>GuardedApplication</name>
    <message>
        <source>Команда не выполнена: %1</source>
        <translation>The command failed: %1</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>В схеме нет элемента с именем «</source>
        <translation>The scheme has no element named «</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>Язык сменится при следующем запуске программы</source>
        <translation>The language changes the next time the program starts</translation>
    </message>
    <message>
        <source>Действует после перезапуска</source>
        <translation>Takes effect after a restart</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>Minimise</name>
    <message>
        <source>импликанты</source>
        <translation>implicants</translation>
    </message>
    <message>
        <source>импликант</source>
        <translation>implicants</translation>
    </message>
    <message>
        <source>импликанта</source>
        <translation>implicant</translation>
    </message>
    <message>
        <source>Входов больше </source>
        <translation>More inputs than </translation>
    </message>
    <message>
        <source>: каждый ещё не покрытый набор расширен до простой </source>
        <translation>: each row not yet covered is widened to a prime </translation>
    </message>
    <message>
        <source> (входы убираются по очереди, пока терм не задевает противоположных наборов), затем лишние термы убраны. Результат не обязательно минимальный.</source>
        <translation> (inputs are dropped one by one while the term touches no opposite row), then the terms not needed are dropped. The result is not necessarily minimal.</translation>
    </message>
    <message>
        <source>Простые </source>
        <translation>Prime </translation>
    </message>
    <message>
        <source>: нет, функция — константа.</source>
        <translation>: none, the function is a constant.</translation>
    </message>
    <message>
        <source> — наборы </source>
        <translation> — rows </translation>
    </message>
    <message>
        <source>  … и ещё </source>
        <translation>  … and more: </translation>
    </message>
    <message>
        <source> — существенная: только она покрывает набор </source>
        <translation> — essential: only it covers row </translation>
    </message>
    <message>
        <source> — выбрана: после исключений только она покрывает набор </source>
        <translation> — chosen: after the reductions only it covers row </translation>
    </message>
    <message>
        <source>Существенных </source>
        <translation>Essential </translation>
    </message>
    <message>
        <source> нет.</source>
        <translation>: none.</translation>
    </message>
    <message>
        <source>Не покрыты наборы </source>
        <translation>Rows not covered: </translation>
    </message>
    <message>
        <source>Набор </source>
        <translation>Row </translation>
    </message>
    <message>
        <source> можно не учитывать: каждая </source>
        <translation> can be left out: every </translation>
    </message>
    <message>
        <source>, покрывающая набор </source>
        <translation> that covers row </translation>
    </message>
    <message>
        <source>, покрывает и его.</source>
        <translation> covers it too.</translation>
    </message>
    <message>
        <source> не нужна: </source>
        <translation> is not needed: </translation>
    </message>
    <message>
        <source> покрывает все её оставшиеся наборы и не длиннее.</source>
        <translation> covers all its remaining rows and is no longer.</translation>
    </message>
    <message>
        <source>Осталось покрыть наборы </source>
        <translation>Rows still to cover: </translation>
    </message>
    <message>
        <source>: ни одна </source>
        <translation>; no </translation>
    </message>
    <message>
        <source> не обязательна, перебираем варианты (ветви и границы).</source>
        <translation> is required, so the choices are searched (branch and bound).</translation>
    </message>
    <message>
        <source>Они распадаются на </source>
        <translation>They fall into </translation>
    </message>
    <message>
        <source> независимых частей (ни одна </source>
        <translation> independent parts (no </translation>
    </message>
    <message>
        <source> не покрывает наборы двух частей); каждая перебирается отдельно.</source>
        <translation> covers rows of two parts); each is searched on its own.</translation>
    </message>
    <message>
        <source>Перебор остановлен на пределе (</source>
        <translation>The search stopped at its limit (</translation>
    </message>
    <message>
        <source> ветвей на часть); взяты лучшие найденные: </source>
        <translation> branches per part); the best found are taken: </translation>
    </message>
    <message>
        <source>. Результат не обязательно минимальный.</source>
        <translation>. The result is not necessarily minimal.</translation>
    </message>
    <message>
        <source>Выбраны </source>
        <translation>Chosen: </translation>
    </message>
    <message>
        <source>: меньшим числом </source>
        <translation>; fewer </translation>
    </message>
    <message>
        <source> (и литералов) эти наборы не покрыть.</source>
        <translation> (and literals) cannot cover these rows.</translation>
    </message>
    <message>
        <source>имплиценты</source>
        <translation>implicates</translation>
    </message>
    <message>
        <source>имплицент</source>
        <translation>implicates</translation>
    </message>
    <message>
        <source>имплицента</source>
        <translation>implicate</translation>
    </message>
    <message>
        <source>Произведение сумм строится по нулевым наборам: каждая группа нулей даёт сумму с отрицаниями её литералов.</source>
        <translation>A product of sums is built from the zero rows: each group of zeros gives a sum of its literals negated.</translation>
    </message>
    <message>
        <source> (не обязательно минимальная)</source>
        <translation> (not necessarily minimal)</translation>
    </message>
</context>
<context>
    <name>Minimise.One</name>
    <message>
        <source>импликанты</source>
        <translation>implicant</translation>
    </message>
    <message>
        <source>имплиценты</source>
        <translation>implicate</translation>
    </message>
</context>
<context>
    <name>NetValues</name>
    <message>
        <source>слишком глубокая вложенность</source>
        <translation>nesting too deep</translation>
    </message>
    <message>
        <source>неожиданный конец текста</source>
        <translation>unexpected end of text</translation>
    </message>
    <message>
        <source>ожидалось имя поля</source>
        <translation>a field name expected</translation>
    </message>
    <message>
        <source>ожидалось «:»</source>
        <translation>«:» expected</translation>
    </message>
    <message>
        <source>ожидалось «,» или «}»</source>
        <translation>«,» or «}» expected</translation>
    </message>
    <message>
        <source>ожидалось «,» или «]»</source>
        <translation>«,» or «]» expected</translation>
    </message>
    <message>
        <source>незакрытая строка</source>
        <translation>unclosed string</translation>
    </message>
    <message>
        <source>неверное число «</source>
        <translation>invalid number «</translation>
    </message>
    <message>
        <source> (символ </source>
        <translation> (character </translation>
    </message>
    <message>
        <source>Веса рассчитаны на сеть </source>
        <translation>The weights are for a net </translation>
    </message>
    <message>
        <source>, а у этой сети </source>
        <translation>, but this net is </translation>
    </message>
    <message>
        <source>: число слоев и нейронов должно совпадать</source>
        <translation>: the numbers of layers and neurons must match</translation>
    </message>
    <message>
        <source>Файл весов не читается как JSON: </source>
        <translation>The weights file does not read as JSON: </translation>
    </message>
    <message>
        <source>лишний текст в конце</source>
        <translation>extra text at the end</translation>
    </message>
    <message>
        <source>Файл весов должен содержать объект JSON</source>
        <translation>The weights file must hold a JSON object</translation>
    </message>
    <message>
        <source>В файле весов нет полей layers, biases и weights</source>
        <translation>The weights file has no layers, biases and weights fields</translation>
    </message>
    <message>
        <source> (слой </source>
        <translation> (layer </translation>
    </message>
    <message>
        <source>, нейрон </source>
        <translation>, neuron </translation>
    </message>
    <message>
        <source>В поле biases должно быть по списку на каждый слой</source>
        <translation>The biases field needs one list per layer</translation>
    </message>
    <message>
        <source>В поле weights должно быть по списку на каждый слой</source>
        <translation>The weights field needs one list per layer</translation>
    </message>
    <message>
        <source>Число смещений или весов не совпадает с числом нейронов</source>
        <translation>The number of biases or weights does not match the number of neurons</translation>
    </message>
    <message>
        <source>Смещение должно быть числом</source>
        <translation>A bias must be a number</translation>
    </message>
    <message>
        <source>У нейрона </source>
        <translation>Neuron </translation>
    </message>
    <message>
        <source>Вес должен быть числом</source>
        <translation>A weight must be a number</translation>
    </message>
    <message>
        <source> (строка </source>
        <translation> (line </translation>
    </message>
    <message>
        <source>Неверное число нейронов «</source>
        <translation>Invalid number of neurons «</translation>
    </message>
    <message>
        <source>Файл весов должен начинаться со строки layers с числом нейронов в слоях</source>
        <translation>The weights file must start with a layers line giving the neurons in each layer</translation>
    </message>
    <message>
        <source>В строке должно быть 5 полей</source>
        <translation>A line must have 5 fields</translation>
    </message>
    <message>
        <source>Неверный номер слоя или нейрона</source>
        <translation>Invalid layer or neuron number</translation>
    </message>
    <message>
        <source>Неверное значение «</source>
        <translation>Invalid value «</translation>
    </message>
    <message>
        <source>В сети нет нейрона </source>
        <translation>The net has no neuron </translation>
    </message>
    <message>
        <source> нет входа «</source>
        <translation> has no input «</translation>
    </message>
    <message>
        <source>Неизвестный вид строки «</source>
        <translation>Unknown kind of line «</translation>
    </message>
    <message>
        <source>В файле весов нет смещения нейрона </source>
        <translation>The weights file has no bias of neuron </translation>
    </message>
    <message>
        <source>В файле весов не хватает весов нейрона </source>
        <translation>The weights file lacks weights of neuron </translation>
    </message>
    <message>
        <source>Нет данных с выходами</source>
        <translation>No data with outputs</translation>
    </message>
    <message>
        <source>Выходы сети не классы: ожидаемые значения должны быть 0 или 1</source>
        <translation>The net&apos;s outputs are not classes: the expected values must be 0 or 1</translation>
    </message>
    <message>
        <source>Выходы сети не классы: в каждой строке ровно один выход должен быть равен 1 (строка </source>
        <translation>The net&apos;s outputs are not classes: exactly one output of each row must be 1 (row </translation>
    </message>
    <message>
        <source>Данные не соответствуют структуре нейросети</source>
        <translation>The data do not match the neural net&apos;s structure</translation>
    </message>
    <message>
        <source>У нейрона %1 входов, а в файле весов %2</source>
        <translation>The neuron has %1 inputs, but the weights file gives %2</translation>
    </message>
</context>
<context>
    <name>Node</name>
    <message>
        <source>Нельзя подключать узел к узлу</source>
        <translation>A node cannot be connected to a node</translation>
    </message>
</context>
<context>
    <name>SchemeFile</name>
    <message>
        <source>Загружено элементов: </source>
        <translation>Elements loaded: </translation>
    </message>
    <message>
        <source>Неподдерживаемая версия файла </source>
        <translation>Unsupported file version </translation>
    </message>
    <message>
        <source>. Прежнее содержимое файла сохранено в </source>
        <translation>. The file&apos;s former contents were kept in </translation>
    </message>
    <message>
        <source>Не удалось сохранить схему в файл </source>
        <translation>Cannot save the scheme to the file </translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Файл </source>
        <translation>The file </translation>
    </message>
    <message>
        <source> уже существует. Перезаписать его?</source>
        <translation> already exists. Overwrite it?</translation>
    </message>
</context>
<context>
    <name>Subschemes</name>
    <message>
        <source>Схема</source>
        <translation>Scheme</translation>
    </message>
    <message>
        <source>Сделать подсхему</source>
        <translation>Make subscheme</translation>
    </message>
    <message>
        <source>Разобрать подсхему</source>
        <translation>Take subscheme apart</translation>
    </message>
    <message>
        <source>Вставить схему как подсхему</source>
        <translation>Insert scheme as subscheme</translation>
    </message>
    <message>
        <source>Обновить из файла</source>
        <translation>Update from file</translation>
    </message>
</context>
<context>
    <name>Synthesis</name>
    <message>
        <source>Слишком много входов для построения схемы: </source>
        <translation>Too many inputs to build a scheme: </translation>
    </message>
    <message>
        <source> (не больше 16)</source>
        <translation> (at most 16)</translation>
    </message>
    <message>
        <source>В таблице нет ни одного выхода</source>
        <translation>The table has no outputs</translation>
    </message>
</context>
<context>
    <name>TErrorMessage</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Подробнее</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Неизвестная кнопка</source>
        <translation>Unknown button</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TKindCommand</name>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Узел: раздаёт один сигнал на несколько проводов</source>
        <translation>Node: hands one signal to several wires</translation>
    </message>
    <message>
        <source>Шина</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Шина: много сигналов по одному пути; щелчки ставят изломы, правый щелчок — конец</source>
        <translation>Bus: many signals along one path; clicks add bends, a right-click ends it</translation>
    </message>
    <message>
        <source>НЕ</source>
        <translation>NOT</translation>
    </message>
    <message>
        <source>Не</source>
        <translation>Not</translation>
    </message>
    <message>
        <source>НЕ: на выходе 1, когда на входе 0</source>
        <translation>NOT: 1 at the output when the input is 0</translation>
    </message>
    <message>
        <source>И</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>И: на выходе 1, когда на всех входах 1 (с инверсией — И-НЕ)</source>
        <translation>AND: 1 at the output when all inputs are 1 (inverted: NAND)</translation>
    </message>
    <message>
        <source>ИЛИ</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Или</source>
        <translation>Or</translation>
    </message>
    <message>
        <source>ИЛИ: на выходе 1, когда хотя бы на одном входе 1 (с инверсией — ИЛИ-НЕ)</source>
        <translation>OR: 1 at the output when at least one input is 1 (inverted: NOR)</translation>
    </message>
    <message>
        <source>Выключатель</source>
        <translation>On/Off Switch</translation>
    </message>
    <message>
        <source>Выключатель: 0 или 1 на выходе, переключается щелчком во время моделирования</source>
        <translation>On/off switch: 0 or 1 at its output, toggled by a click while simulating</translation>
    </message>
    <message>
        <source>Переключатель</source>
        <translation>Rotary Switch</translation>
    </message>
    <message>
        <source>Переключатель: число 0…F двоичным кодом, поворачивается щелчками</source>
        <translation>Rotary switch: a number 0…F in binary, turned by clicks</translation>
    </message>
    <message>
        <source>Клавиатура</source>
        <translation>Keypad</translation>
    </message>
    <message>
        <source>Клавиатура 4 × 4: номер нажатой клавиши на выходах</source>
        <translation>4 × 4 keypad: the number of the pressed key at its outputs</translation>
    </message>
    <message>
        <source>Тачскрин</source>
        <translation>Touchscreen</translation>
    </message>
    <message>
        <source>Тачскрин: поле клеток, рисуемое мышью; клетка — выход</source>
        <translation>Touchscreen: a grid of cells drawn with the mouse; each cell is an output</translation>
    </message>
    <message>
        <source>размещение тачскрина</source>
        <translation>placing a touchscreen</translation>
    </message>
    <message>
        <source>Генератор</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Генератор: чередует 0 и 1 с заданной частотой</source>
        <translation>Generator: alternates 0 and 1 at a given frequency</translation>
    </message>
    <message>
        <source>Лампа</source>
        <translation>Lamp</translation>
    </message>
    <message>
        <source>Лампочка: светится, когда на входе 1</source>
        <translation>Lamp: lights up when its input is 1</translation>
    </message>
    <message>
        <source>Вольтметр</source>
        <translation>Voltmeter</translation>
    </message>
    <message>
        <source>Вольтметр: показывает число на входе</source>
        <translation>Voltmeter: shows the number at its input</translation>
    </message>
    <message>
        <source>Индикатор</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Семисегментный индикатор</source>
        <translation>Seven-Segment Display</translation>
    </message>
    <message>
        <source>Семисегментный индикатор: цифра 0…F по четырём входам</source>
        <translation>Seven-segment display: a digit 0…F from four inputs</translation>
    </message>
    <message>
        <source>Счетчик</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Счётчик: считает импульсы на входе C, сброс — вход R</source>
        <translation>Counter: counts pulses at input C, reset by input R</translation>
    </message>
    <message>
        <source>АЛУ</source>
        <translation>ALU</translation>
    </message>
    <message>
        <source>АЛУ: сложение, вычитание, умножение и деление четырёхразрядных чисел</source>
        <translation>ALU: adds, subtracts, multiplies and divides 4-bit numbers</translation>
    </message>
    <message>
        <source>Нейрон</source>
        <translation>Neuron</translation>
    </message>
    <message>
        <source>Нейрон: сумма входов с весами, смещение и функция активации</source>
        <translation>Neuron: weighted sum of inputs, bias and activation function</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Нейросеть</source>
        <translation>Neural Net</translation>
    </message>
    <message>
        <source>Нейросеть: три слоя нейронов, обучается в окне обучения</source>
        <translation>Neural net: three layers of neurons, trained in the training window</translation>
    </message>
    <message>
        <source>размещение нейросети</source>
        <translation>placing a neural net</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Текст: надпись на схеме</source>
        <translation>Text: a label on the scheme</translation>
    </message>
    <message>
        <source>размещение элемента</source>
        <translation>placing an element</translation>
    </message>
    <message>
        <source>Щёлкните узел, чтобы провести от него провод; перетаскивание — перемещение</source>
        <translation>Click the node to draw a wire from it; drag: move</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Нейросеть %1</source>
        <translation>Neural net %1</translation>
    </message>
    <message>
        <source>Щёлкните свободный вход, чтобы закончить провод; Esc — отмена</source>
        <translation>Click a free input to finish the wire; Esc cancels</translation>
    </message>
    <message>
        <source>Щёлкните выход, чтобы закончить провод; Esc — отмена</source>
        <translation>Click an output to finish the wire; Esc cancels</translation>
    </message>
    <message>
        <source>Щелчок — излом шины; правый щелчок — конец шины</source>
        <translation>Click: a bend in the bus; right-click: end the bus</translation>
    </message>
    <message>
        <source>Перетащите конец провода на другой вход или щёлкните, чтобы снять его</source>
        <translation>Drag the wire&apos;s end to another input, or click to take it off</translation>
    </message>
    <message>
        <source>Щёлкните вход, чтобы начать провод</source>
        <translation>Click the input to start a wire</translation>
    </message>
    <message>
        <source>Щёлкните выход, чтобы начать провод (к занятому выходу добавится узел)</source>
        <translation>Click the output to start a wire (a busy output gets a node)</translation>
    </message>
    <message>
        <source>Перетащите отрезок провода, чтобы изменить его путь; двойной щелчок — свойства</source>
        <translation>Drag a wire segment to change its route; double-click: properties</translation>
    </message>
    <message>
        <source>Двойной щелчок — свойства; перетаскивание — перемещение; правый щелчок — меню</source>
        <translation>Double-click: properties; drag: move; right-click: menu</translation>
    </message>
    <message>
        <source>Перетаскивание — перемещение; правый щелчок — меню</source>
        <translation>Drag: move; right-click: menu</translation>
    </message>
    <message>
        <source>Вход уже подключен</source>
        <translation>The input is already connected</translation>
    </message>
    <message>
        <source>Нельзя соединять вход со входом</source>
        <translation>An input cannot be connected to an input</translation>
    </message>
    <message>
        <source>Выход уже подключен</source>
        <translation>The output is already connected</translation>
    </message>
    <message>
        <source>Нельзя подключать выход к выходу</source>
        <translation>An output cannot be connected to an output</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TRecoveryDialog</name>
    <message>
        <source>%1 Б</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
</context>
<context>
    <name>TSubschemeCommands</name>
    <message>
        <source>Схема</source>
        <translation>Scheme</translation>
    </message>
</context>
<context>
    <name>TTimingDiagram</name>
    <message>
        <source>проход %1 (%2 с)</source>
        <translation>pass %1 (%2 s)</translation>
    </message>
</context>
<context>
    <name>TTrainingForm</name>
    <message>
        <source>csv-файлы (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Веса JSON (*.json)</source>
        <translation>Weights JSON (*.json)</translation>
    </message>
    <message>
        <source>Веса CSV (*.csv)</source>
        <translation>Weights CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>Task</name>
    <message>
        <source>Закреплённые элементы задания нельзя удалять или заменять.</source>
        <translation>The task&apos;s fixed elements cannot be deleted or replaced.</translation>
    </message>
    <message>
        <source>Закреплённый элемент задания нельзя перемещать или изменять: </source>
        <translation>A fixed element of the task cannot be moved or changed: </translation>
    </message>
    <message>
        <source>Этот элемент закреплён заданием, его нельзя </source>
        <translation>This element is fixed by the task; you cannot </translation>
    </message>
    <message>
        <source>К нему можно только подключать провода.</source>
        <translation>You can only join wires to it.</translation>
    </message>
</context>
<context>
    <name>TestVectors</name>
    <message>
        <source>строка </source>
        <translation>line </translation>
    </message>
    <message>
        <source>Таблица слишком велика: больше </source>
        <translation>The table is too large: more than </translation>
    </message>
    <message>
        <source> ячеек</source>
        <translation> cells</translation>
    </message>
    <message>
        <source>Пустое имя столбца в заголовке таблицы</source>
        <translation>An empty column name in the table&apos;s header</translation>
    </message>
    <message>
        <source>Столбец «</source>
        <translation>Column «</translation>
    </message>
    <message>
        <source>» указан в заголовке дважды</source>
        <translation>» is named twice in the header</translation>
    </message>
    <message>
        <source>Таблица пуста: нет строки заголовка</source>
        <translation>The table is empty: no header line</translation>
    </message>
    <message>
        <source>Не удалось открыть файл </source>
        <translation>Cannot open the file </translation>
    </message>
    <message>
        <source>Не удалось прочитать файл </source>
        <translation>Cannot read the file </translation>
    </message>
    <message>
        <source>: это папка</source>
        <translation>: it is a folder</translation>
    </message>
    <message>
        <source>: это не обычный файл</source>
        <translation>: it is not a regular file</translation>
    </message>
    <message>
        <source>Файл </source>
        <translation>The file </translation>
    </message>
    <message>
        <source> слишком велик для таблицы проверки (больше </source>
        <translation> is too large for a check table (more than </translation>
    </message>
    <message>
        <source> МБ)</source>
        <translation> MB)</translation>
    </message>
    <message>
        <source>В схеме несколько входов или выходов с именем «</source>
        <translation>The scheme has several inputs or outputs named «</translation>
    </message>
    <message>
        <source>Элемент «</source>
        <translation>Element «</translation>
    </message>
    <message>
        <source>) не может быть входом или выходом таблицы</source>
        <translation>) cannot be an input or output of the table</translation>
    </message>
    <message>
        <source>В схеме нет входа или выхода с именем «</source>
        <translation>The scheme has no input or output named «</translation>
    </message>
    <message>
        <source>В таблице нет ни одного выхода</source>
        <translation>The table has no outputs</translation>
    </message>
    <message>
        <source>, столбец «</source>
        <translation>, column «</translation>
    </message>
    <message>
        <source>число проходов должно быть целым и не меньше 0, а не «</source>
        <translation>the number of passes must be a whole number of at least 0, not «</translation>
    </message>
    <message>
        <source>число проходов больше </source>
        <translation>more passes than </translation>
    </message>
    <message>
        <source>ожидается число, а не «</source>
        <translation>a number expected, not «</translation>
    </message>
    <message>
        <source>ожидается число от 0 до 15 (или 0..F), а не «</source>
        <translation>a number from 0 to 15 (or 0..F) expected, not «</translation>
    </message>
    <message>
        <source>ожидается 0, 1 или x, а не «</source>
        <translation>0, 1 or x expected, not «</translation>
    </message>
    <message>
        <source>ожидается целое число, а не «</source>
        <translation>a whole number expected, not «</translation>
    </message>
    <message>
        <source>Проверка прервана</source>
        <translation>The check was stopped</translation>
    </message>
    <message>
        <source>Ошибка моделирования: </source>
        <translation>Simulation error: </translation>
    </message>
    <message>
        <source>, проход </source>
        <translation>, pass </translation>
    </message>
    <message>
        <source>Строка </source>
        <translation>Row </translation>
    </message>
    <message>
        <source> выходы не установились за </source>
        <translation> the outputs did not settle in </translation>
    </message>
    <message>
        <source> проходов;</source>
        <translation> passes;</translation>
    </message>
    <message>
        <source>: ожидалось </source>
        <translation>: expected </translation>
    </message>
    <message>
        <source>, получено </source>
        <translation>, got </translation>
    </message>
    <message>
        <source>Строк проверено: </source>
        <translation>Rows checked: </translation>
    </message>
    <message>
        <source>, верно: </source>
        <translation>, correct: </translation>
    </message>
    <message>
        <source>, с ошибками: </source>
        <translation>, wrong: </translation>
    </message>
    <message>
        <source>В строке %1 %2 знач., а в заголовке %3 столбц.</source>
        <translation>Row %1 has %2 values, but the header has %3 columns.</translation>
    </message>
</context>
<context>
    <name>Training</name>
    <message>
        <source>Обучение остановлено, веса и смещения не изменены</source>
        <translation>Training stopped; the weights and biases are unchanged</translation>
    </message>
    <message>
        <source>Нет данных для обучения</source>
        <translation>No training data</translation>
    </message>
    <message>
        <source>Размер минипакета должен быть не меньше 1</source>
        <translation>The mini-batch size must be at least 1</translation>
    </message>
    <message>
        <source>Количество эпох не может быть отрицательным</source>
        <translation>The number of epochs cannot be negative</translation>
    </message>
    <message>
        <source>Обучающих строк должно быть от 1 до </source>
        <translation>The training rows must number from 1 to </translation>
    </message>
    <message>
        <source>В нейросети должно быть не меньше двух слоев</source>
        <translation>The neural net needs at least two layers</translation>
    </message>
    <message>
        <source>В каждом слое нейросети должен быть хотя бы один нейрон</source>
        <translation>Each layer of the neural net needs at least one neuron</translation>
    </message>
    <message>
        <source>Данные не соответствуют структуре нейросети</source>
        <translation>The data do not match the neural net&apos;s structure</translation>
    </message>
    <message>
        <source>Не выбрана нейросеть</source>
        <translation>No neural net is chosen</translation>
    </message>
    <message>
        <source>Создание смещений</source>
        <translation>Creating biases</translation>
    </message>
    <message>
        <source>Создание весов</source>
        <translation>Creating weights</translation>
    </message>
    <message>
        <source>Вычисления</source>
        <translation>Computing</translation>
    </message>
    <message>
        <source>Недостаточно памяти для обучения</source>
        <translation>Not enough memory for training</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Обучение остановлено за </source>
        <translation>Training stopped after </translation>
    </message>
    <message>
        <source> (завершено эпох: </source>
        <translation> (epochs completed: </translation>
    </message>
    <message>
        <source>); веса и смещения не изменены</source>
        <translation>); the weights and biases are unchanged</translation>
    </message>
    <message>
        <source>Обучение завершено за </source>
        <translation>Training finished in </translation>
    </message>
    <message>
        <source>. Функция потерь: </source>
        <translation>. Loss: </translation>
    </message>
    <message>
        <source>нет эпох</source>
        <translation>no epochs</translation>
    </message>
    <message>
        <source>. Точность: </source>
        <translation>. Accuracy: </translation>
    </message>
    <message>
        <source>нет тестовых строк</source>
        <translation>no test rows</translation>
    </message>
    <message>
        <source>Нейросеть изменилась во время обучения, результат не записан</source>
        <translation>The neural net changed during training; the result was not written</translation>
    </message>
    <message>
        <source>Нет строк для обучения: все строки данных тестовые</source>
        <translation>No rows to train on: all data rows are test rows</translation>
    </message>
    <message>
        <source>Обучение нейросети</source>
        <translation>Neural Net Training</translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Дождитесь окончания обучения</source>
        <translation>Wait until the training ends</translation>
    </message>
    <message>
        <source>Неверное значение </source>
        <translation>Invalid value </translation>
    </message>
    <message>
        <source> (строка </source>
        <translation> (line </translation>
    </message>
    <message>
        <source>, столбец </source>
        <translation>, column </translation>
    </message>
    <message>
        <source>Не удается выполнить вычисления</source>
        <translation>The computation cannot be done</translation>
    </message>
    <message>
        <source>Структура нейросети не соответствует содержимому файла</source>
        <translation>The neural net&apos;s structure does not match the file&apos;s contents</translation>
    </message>
    <message>
        <source>Слишком много входов для двоичных данных: </source>
        <translation>Too many inputs for binary data: </translation>
    </message>
    <message>
        <source>, допустимо не более </source>
        <translation>, at most </translation>
    </message>
    <message>
        <source>Фильтр: выход </source>
        <translation>Filter: output </translation>
    </message>
    <message>
        <source>Нет фильтра</source>
        <translation>No filter</translation>
    </message>
    <message>
        <source>Не удается записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
    <message>
        <source>Не удается открыть файл </source>
        <translation>Cannot open the file </translation>
    </message>
    <message>
        <source>Не удается прочитать файл </source>
        <translation>Cannot read the file </translation>
    </message>
    <message>
        <source>: это папка</source>
        <translation>: it is a folder</translation>
    </message>
    <message>
        <source>: это не обычный файл</source>
        <translation>: it is not a regular file</translation>
    </message>
    <message>
        <source>Файл </source>
        <translation>The file </translation>
    </message>
    <message>
        <source> слишком велик для данных обучения (больше </source>
        <translation> is too large for training data (more than </translation>
    </message>
    <message>
        <source> МБ)</source>
        <translation> MB)</translation>
    </message>
    <message>
        <source> ячеек)</source>
        <translation> cells)</translation>
    </message>
    <message>
        <source>Недостаточно памяти, чтобы загрузить файл </source>
        <translation>Not enough memory to load the file </translation>
    </message>
    <message>
        <source>,</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>TruthTable</name>
    <message>
        <source>входа</source>
        <translation>input</translation>
    </message>
    <message>
        <source>выхода</source>
        <translation>output</translation>
    </message>
    <message>
        <source>В схеме несколько </source>
        <translation>The scheme has several </translation>
    </message>
    <message>
        <source>входов</source>
        <translation>inputs</translation>
    </message>
    <message>
        <source>выходов</source>
        <translation>outputs</translation>
    </message>
    <message>
        <source> с именем «</source>
        <translation> named «</translation>
    </message>
    <message>
        <source>Элемент «</source>
        <translation>Element «</translation>
    </message>
    <message>
        <source>) не может быть </source>
        <translation>) cannot be </translation>
    </message>
    <message>
        <source>входом</source>
        <translation>an input</translation>
    </message>
    <message>
        <source>выходом</source>
        <translation>an output</translation>
    </message>
    <message>
        <source> таблицы</source>
        <translation> of the table</translation>
    </message>
    <message>
        <source>В схеме нет </source>
        <translation>The scheme has no </translation>
    </message>
    <message>
        <source>» указан дважды</source>
        <translation>» is named twice</translation>
    </message>
    <message>
        <source>Элемент </source>
        <translation>Element </translation>
    </message>
    <message>
        <source> не вход</source>
        <translation> is not an input</translation>
    </message>
    <message>
        <source>Слишком много входов: </source>
        <translation>Too many inputs: </translation>
    </message>
    <message>
        <source> (не больше 24)</source>
        <translation> (at most 24)</translation>
    </message>
    <message>
        <source> не выход</source>
        <translation> is not an output</translation>
    </message>
    <message>
        <source>Не выбран ни один выход</source>
        <translation>No output is chosen</translation>
    </message>
    <message>
        <source>Ошибка моделирования: набор </source>
        <translation>Simulation error: row </translation>
    </message>
    <message>
        <source>, проход </source>
        <translation>, pass </translation>
    </message>
    <message>
        <source>Построение таблицы прервано</source>
        <translation>Building the table was stopped</translation>
    </message>
    <message>
        <source>В таблице нет столбца входа «</source>
        <translation>The table has no input column «</translation>
    </message>
    <message>
        <source>В таблице нет ни одного выхода</source>
        <translation>The table has no outputs</translation>
    </message>
    <message>
        <source>строка </source>
        <translation>line </translation>
    </message>
    <message>
        <source>, столбец «</source>
        <translation>, column «</translation>
    </message>
    <message>
        <source>»: ожидается 0, 1 или x, а не «</source>
        <translation>»: 0, 1 or x expected, not «</translation>
    </message>
    <message>
        <source>: выход «</source>
        <translation>: output «</translation>
    </message>
    <message>
        <source>» для этого набора уже задан другим значением</source>
        <translation>» already has another value for this row</translation>
    </message>
    <message>
        <source>Схема с памятью (например, защёлка): выходы зависят от наборов, поданных раньше (наборов: </source>
        <translation>The scheme has memory (a latch, say): the outputs depend on rows set before (rows: </translation>
    </message>
    <message>
        <source>); они отмечены «память» и считаются безразличными.</source>
        <translation>); they are marked «память» and taken as don&apos;t-care.</translation>
    </message>
    <message>
        <source>Выходы не установились, схема колеблется (наборов: </source>
        <translation>The outputs did not settle, the scheme oscillates (rows: </translation>
    </message>
    <message>
        <source>); они отмечены «не установилась» и считаются безразличными.</source>
        <translation>); they are marked «не установилась» and taken as don&apos;t-care.</translation>
    </message>
</context>
<context>
    <name>Vcd</name>
    <message>
        <source>Не удалось записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
</context>
<context>
    <name>WeightsView</name>
    <message>
        <source>Вес </source>
        <translation>Weight </translation>
    </message>
    <message>
        <source>Нейрон </source>
        <translation>Neuron </translation>
    </message>
    <message>
        <source>, смещение: </source>
        <translation>, bias: </translation>
    </message>
</context>
<context>
    <name>kelvo::TALUForm</name>
    <message>
        <source>АЛУ</source>
        <translation>ALU</translation>
    </message>
    <message>
        <source>Назначение выводов арифметико-логического устройства.
A0..A3 - число A
B0..B3 - число B
S0..S3 - код команды:
  0 - сложение
  1 - вычитание
  2 - умножение
  3 - деление
F0..F3 - результат
P - признак переполнения
M - признак отрицательного числа</source>
        <translation>Pins of the arithmetic logic unit.
A0..A3 - number A
B0..B3 - number B
S0..S3 - operation code:
  0 - addition
  1 - subtraction
  2 - multiplication
  3 - division
F0..F3 - result
P - overflow flag
M - negative flag</translation>
    </message>
</context>
<context>
    <name>kelvo::TAboutForm</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Редактор и симулятор цифровых схем. Разработчики: команда Kelvo</source>
        <translation>Editor and simulator of digital circuits. Developers: the Kelvo team</translation>
    </message>
    <message>
        <source>Годы разработки: 2026</source>
        <translation>Developed: 2026</translation>
    </message>
    <message>
        <source>Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later). Программа распространяется без каких-либо гарантий.</source>
        <translation>Licence: GNU GPL version 3 or later (GPL-3.0-or-later). The program comes with no warranty of any kind.</translation>
    </message>
    <message>
        <source>https://ru.wikipedia.org/wiki/Логический_вентиль</source>
        <translation>https://en.wikipedia.org/wiki/Logic_gate</translation>
    </message>
    <message>
        <source>https://ru.wikipedia.org/wiki/Нейронная_сеть</source>
        <translation>https://en.wikipedia.org/wiki/Neural_network</translation>
    </message>
    <message>
        <source>Мудрые мысли</source>
        <translation>Wise Words</translation>
    </message>
    <message>
        <source>Век живи — век учись.</source>
        <translation>Live and learn.</translation>
    </message>
    <message>
        <source>Ученье — свет, а неученье — тьма.</source>
        <translation>Learning is light, ignorance is darkness.</translation>
    </message>
    <message>
        <source>Повторение — мать учения.</source>
        <translation>Practice makes perfect.</translation>
    </message>
    <message>
        <source>Не ошибается тот, кто ничего не делает.</source>
        <translation>Only those who do nothing make no mistakes.</translation>
    </message>
    <message>
        <source>Тише едешь — дальше будешь.</source>
        <translation>Slow and steady wins the race.</translation>
    </message>
    <message>
        <source>Семь раз отмерь — один раз отрежь.</source>
        <translation>Measure twice, cut once.</translation>
    </message>
    <message>
        <source>Дорогу осилит идущий.</source>
        <translation>Step by step one goes far.</translation>
    </message>
    <message>
        <source>Терпение и труд всё перетрут.</source>
        <translation>Patience and work overcome all.</translation>
    </message>
    <message>
        <source>Доброе слово и кошке приятно.</source>
        <translation>A kind word goes a long way.</translation>
    </message>
    <message>
        <source>Делу время, потехе час.</source>
        <translation>Business before pleasure.</translation>
    </message>
    <message>
        <source>Знание — сила.</source>
        <translation>Knowledge is power.</translation>
    </message>
    <message>
        <source>Кто ищет, тот всегда найдёт.</source>
        <translation>Seek and you shall find.</translation>
    </message>
    <message>
        <source>Не боги горшки обжигают.</source>
        <translation>Rome was not built by giants.</translation>
    </message>
    <message>
        <source>Глаза боятся, а руки делают.</source>
        <translation>Well begun is half done.</translation>
    </message>
    <message>
        <source>Умный гору обойдёт.</source>
        <translation>The wise find a way round.</translation>
    </message>
    <message>
        <source>Лучше поздно, чем никогда.</source>
        <translation>Better late than never.</translation>
    </message>
    <message>
        <source>Без труда не выловишь и рыбку из пруда.</source>
        <translation>No pain, no gain.</translation>
    </message>
    <message>
        <source>Слово — серебро, молчание — золото.</source>
        <translation>Speech is silver, silence is golden.</translation>
    </message>
    <message>
        <source>Сделал дело — гуляй смело.</source>
        <translation>Work first, then play.</translation>
    </message>
    <message>
        <source>Поспешишь — людей насмешишь.</source>
        <translation>More haste, less speed.</translation>
    </message>
    <message>
        <source>Учиться никогда не поздно.</source>
        <translation>It is never too late to learn.</translation>
    </message>
    <message>
        <source>Добро помни, а зло забывай.</source>
        <translation>Remember kindness, forget wrongs.</translation>
    </message>
    <message>
        <source>На ошибках учатся.</source>
        <translation>We learn from our mistakes.</translation>
    </message>
    <message>
        <source>Не откладывай на завтра то, что можно сделать сегодня.</source>
        <translation>Never put off till tomorrow what you can do today.</translation>
    </message>
    <message>
        <source>Какова работа, такова и плата.</source>
        <translation>As the work, so the pay.</translation>
    </message>
    <message>
        <source>Мир не без добрых людей.</source>
        <translation>There are kind people everywhere.</translation>
    </message>
    <message>
        <source>Хочешь быть умным — научись разумно спрашивать.</source>
        <translation>To be wise, learn to ask wisely.</translation>
    </message>
    <message>
        <source>Один ум хорошо, а два лучше.</source>
        <translation>Two heads are better than one.</translation>
    </message>
    <message>
        <source>Кто хочет много знать, тому надо мало спать.</source>
        <translation>Who wants to know much must sleep little.</translation>
    </message>
    <message>
        <source>Грамоте учиться — всегда пригодится.</source>
        <translation>Learning is never wasted.</translation>
    </message>
    <message>
        <source>Красна птица пером, а человек — умом.</source>
        <translation>A bird is known by its feathers, a person by their mind.</translation>
    </message>
    <message>
        <source>Маленькое дело лучше большого безделья.</source>
        <translation>A little done beats a lot talked about.</translation>
    </message>
    <message>
        <source>Добрые дела красят человека.</source>
        <translation>Handsome is as handsome does.</translation>
    </message>
    <message>
        <source>Не стыдно не знать, стыдно не учиться.</source>
        <translation>Not knowing is no shame; not learning is.</translation>
    </message>
</context>
<context>
    <name>kelvo::TConfusionForm</name>
    <message>
        <source>Матрица ошибок</source>
        <translation>Confusion Matrix</translation>
    </message>
    <message>
        <source>Строки</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>тестовые</source>
        <translation>test</translation>
    </message>
    <message>
        <source>обучающие</source>
        <translation>training</translation>
    </message>
    <message>
        <source>По каким строкам данных считать матрицу</source>
        <translation>Which data rows the matrix counts</translation>
    </message>
    <message>
        <source>По строкам — ожидаемый класс, по столбцам — класс, данный сетью</source>
        <translation>Rows: the expected class; columns: the class the net gave</translation>
    </message>
    <message>
        <source>Неверно распознанные строки (двойной щелчок показывает входы)</source>
        <translation>Misclassified rows (double-click shows the inputs)</translation>
    </message>
    <message>
        <source>Показать входы</source>
        <translation>Show Inputs</translation>
    </message>
    <message>
        <source>Нет строк этого вида</source>
        <translation>No rows of this kind</translation>
    </message>
    <message>
        <source>Точность</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>Верно: %1 из %2 (%3)</source>
        <translation>Correct: %1 of %2 (%3)</translation>
    </message>
    <message>
        <source>Строка %1: ожидается %2, сеть: %3</source>
        <translation>Row %1: expected %2, net: %3</translation>
    </message>
    <message>
        <source>Строка %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>Входы: </source>
        <translation>Inputs: </translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kelvo::TConnectorForm</name>
    <message>
        <source>Свойства соединения</source>
        <translation>Wire Properties</translation>
    </message>
    <message>
        <source>Коэффициент передачи</source>
        <translation>Transfer coefficient</translation>
    </message>
    <message>
        <source>Показывать коэффициент</source>
        <translation>Show the coefficient</translation>
    </message>
    <message>
        <source>Тип соединения</source>
        <translation>Wire type</translation>
    </message>
    <message>
        <source>Сегментированное</source>
        <translation>Segmented</translation>
    </message>
    <message>
        <source>Линейное</source>
        <translation>Straight</translation>
    </message>
    <message>
        <source>Свойства соединения %1</source>
        <translation>Wire Properties %1</translation>
    </message>
    <message>
        <source>Не подключено</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>не подключено</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>Неверное значение коэффициента</source>
        <translation>Invalid coefficient</translation>
    </message>
</context>
<context>
    <name>kelvo::TCounterForm</name>
    <message>
        <source>Счетчик</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Назначение выводов счетчика
C - тактовый вход
R - вход сброса
1,2,4,8 - подсчитанное количество импульсов в двоичном виде
</source>
        <translation>Pins of the counter
C - clock input
R - reset input
1,2,4,8 - the number of pulses counted, in binary
</translation>
    </message>
</context>
<context>
    <name>kelvo::TDecisionMapForm</name>
    <message>
        <source>Карта решений</source>
        <translation>Decision Map</translation>
    </message>
    <message>
        <source>Сохранить карту</source>
        <translation>Save Map</translation>
    </message>
    <message>
        <source>По горизонтали</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Вход сети по горизонтальной оси</source>
        <translation>The net&apos;s input on the horizontal axis</translation>
    </message>
    <message>
        <source>По вертикали</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Вход сети по вертикальной оси</source>
        <translation>The net&apos;s input on the vertical axis</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Выход сети, показанный цветом</source>
        <translation>The net&apos;s output, shown by colour</translation>
    </message>
    <message>
        <source>Остальные входы</source>
        <translation>Other inputs</translation>
    </message>
    <message>
        <source>Значение всех остальных входов сети</source>
        <translation>The value of all the net&apos;s other inputs</translation>
    </message>
    <message>
        <source>Сохранить изображение…</source>
        <translation>Save Image…</translation>
    </message>
    <message>
        <source>Сохранить карту как PNG или SVG</source>
        <translation>Save the map as PNG or SVG</translation>
    </message>
    <message>
        <source>Скрытые нейроны (щелчок выделяет нейрон на схеме)</source>
        <translation>Hidden neurons (a click selects the neuron on the scheme)</translation>
    </message>
    <message>
        <source>Нейрон %1</source>
        <translation>Neuron %1</translation>
    </message>
    <message>
        <source>Карта решений строится для сети с двумя входами и больше</source>
        <translation>A decision map needs a net with two inputs or more</translation>
    </message>
    <message>
        <source>Неизвестный формат изображения «</source>
        <translation>Unknown image format &quot;</translation>
    </message>
    <message>
        <source>»: выберите svg или png</source>
        <translation>&quot;: choose svg or png</translation>
    </message>
</context>
<context>
    <name>kelvo::TElementForm</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Имя не должно содержать кавычек</source>
        <translation>The name must not contain quotes</translation>
    </message>
    <message>
        <source>%1 не может содержать переводов строки</source>
        <translation>%1 cannot contain line breaks</translation>
    </message>
    <message>
        <source>%1 не может содержать символ &quot;%2&quot;</source>
        <translation>%1 cannot contain the character &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>kelvo::TGateForm</name>
    <message>
        <source>Логический элемент</source>
        <translation>Logic Gate</translation>
    </message>
    <message>
        <source>Элемент И</source>
        <translation>AND Gate</translation>
    </message>
    <message>
        <source>Элемент ИЛИ</source>
        <translation>OR Gate</translation>
    </message>
    <message>
        <source>К удаляемому входу подключен %1. Удалить его вместе со входами?</source>
        <translation>%1 is connected to the input being removed. Delete it with the inputs?</translation>
    </message>
    <message>
        <source>К удаляемым входам подключено %1. Удалить их вместе со входами?</source>
        <translation>%1 are connected to the inputs being removed. Delete them with the inputs?</translation>
    </message>
    <message>
        <source>провод</source>
        <translation>wire</translation>
    </message>
    <message>
        <source>провода</source>
        <translation>wires</translation>
    </message>
    <message>
        <source>проводов</source>
        <translation>wires</translation>
    </message>
    <message>
        <source>Число входов</source>
        <translation>Number of inputs</translation>
    </message>
    <message>
        <source>Инверсия выхода (И-НЕ, ИЛИ-НЕ)</source>
        <translation>Inverted output (NAND, NOR)</translation>
    </message>
</context>
<context>
    <name>kelvo::TGeneratorForm</name>
    <message>
        <source>Генератор</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Частота</source>
        <translation>Frequency</translation>
    </message>
</context>
<context>
    <name>kelvo::TGradeWorksForm</name>
    <message>
        <source>Проверка работ</source>
        <translation>Grading Works</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Таблица проверки:</source>
        <translation>Check table:</translation>
    </message>
    <message>
        <source>Папка с работами:</source>
        <translation>Folder of works:</translation>
    </message>
    <message>
        <source>Задание (необязательно):</source>
        <translation>Task (optional):</translation>
    </message>
    <message>
        <source>Двойной щелчок открывает работу на первой неверной строке</source>
        <translation>A double click opens the work at its first failing row</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Таблица проверки</source>
        <translation>Check table</translation>
    </message>
    <message>
        <source>Таблица проверки (*.csv);;Все файлы (*)</source>
        <translation>Check table (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Папка с работами</source>
        <translation>Folder of works</translation>
    </message>
    <message>
        <source>Задание</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Kelvo Scheme (*.kvo)</source>
        <translation>Kelvo Scheme (*.kvo)</translation>
    </message>
    <message>
        <source>Выберите таблицу проверки</source>
        <translation>Choose a check table</translation>
    </message>
    <message>
        <source>Выберите папку с работами</source>
        <translation>Choose the folder of works</translation>
    </message>
    <message>
        <source>В папке нет файлов .kvo</source>
        <translation>The folder holds no .kvo files</translation>
    </message>
    <message>
        <source>Проверка…</source>
        <translation>Grading…</translation>
    </message>
    <message>
        <source>Проверка не удалась: </source>
        <translation>Grading failed: </translation>
    </message>
    <message>
        <source>Отчёт проверки не читается</source>
        <translation>The grading report cannot be read</translation>
    </message>
    <message>
        <source>Работа</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>Загружена</source>
        <translation>Loaded</translation>
    </message>
    <message>
        <source>Закреплённые</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Пройдено</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Балл</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Первая неверная строка</source>
        <translation>First failing row</translation>
    </message>
    <message>
        <source>Ожидалось</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>Получено</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Причина</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Проверено работ: </source>
        <translation>Works graded: </translation>
    </message>
    <message>
        <source>, средний балл: </source>
        <translation>, mean score: </translation>
    </message>
    <message>
        <source>. Двойной щелчок открывает работу на первой неверной строке.</source>
        <translation>. A double click opens a work at its first failing row.</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>на месте</source>
        <translation>in place</translation>
    </message>
    <message>
        <source>Не удалось установить входы строки: </source>
        <translation>Cannot set the row&apos;s inputs: </translation>
    </message>
    <message>
        <source>Входы как в первой неверной строке: </source>
        <translation>Inputs as in the first failing row: </translation>
    </message>
</context>
<context>
    <name>kelvo::THelpForm</name>
    <message>
        <source>Справка Kelvo</source>
        <translation>Kelvo Help</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Справка Kelvo — </source>
        <translation>Kelvo Help — </translation>
    </message>
</context>
<context>
    <name>kelvo::TIndicator7Form</name>
    <message>
        <source>Семисегментный индикатор</source>
        <translation>Seven-Segment Display</translation>
    </message>
</context>
<context>
    <name>kelvo::TItemsList</name>
    <message>
        <source>Элементы схемы</source>
        <translation>Scheme Elements</translation>
    </message>
</context>
<context>
    <name>kelvo::TKarnaughView</name>
    <message>
        <source>Карта Карно строится для 1–6 входов</source>
        <translation>A Karnaugh map is drawn for 1–6 inputs</translation>
    </message>
    <message>
        <source>Нет таблицы</source>
        <translation>No table</translation>
    </message>
</context>
<context>
    <name>kelvo::TKeybForm</name>
    <message>
        <source>Клавиатура</source>
        <translation>Keypad</translation>
    </message>
    <message>
        <source>Клавиша</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Надпись</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Символ &quot;#&quot; зарезервирован!</source>
        <translation>The character &quot;#&quot; is reserved!</translation>
    </message>
    <message>
        <source>Символ &quot;;&quot; зарезервирован!</source>
        <translation>The character &quot;;&quot; is reserved!</translation>
    </message>
    <message>
        <source>Надпись клавиши</source>
        <translation>The key&apos;s label</translation>
    </message>
    <message>
        <source>Надпись клавиши 0 не может начинаться с пробела</source>
        <translation>The label of key 0 cannot start with a space</translation>
    </message>
</context>
<context>
    <name>kelvo::TLampForm</name>
    <message>
        <source>Лампочка</source>
        <translation>Lamp</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Текст лампы</source>
        <translation>The lamp&apos;s text</translation>
    </message>
</context>
<context>
    <name>kelvo::TMainForm</name>
    <message>
        <source>Сначала нужно остановить эмуляцию</source>
        <translation>Stop the simulation first</translation>
    </message>
    <message>
        <source>Щёлкните на схеме, чтобы поставить элемент «%1»; Esc — отмена</source>
        <translation>Click on the scheme to place &quot;%1&quot;; Esc cancels</translation>
    </message>
    <message>
        <source>изменение свойств</source>
        <translation>properties change</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Удалить %1?</source>
        <translation>Delete %1?</translation>
    </message>
    <message>
        <source>элемент</source>
        <translation>element</translation>
    </message>
    <message>
        <source>элемента</source>
        <translation>elements</translation>
    </message>
    <message>
        <source>элементов</source>
        <translation>elements</translation>
    </message>
    <message>
        <source>В схеме нет нейросети</source>
        <translation>The scheme has no neural net</translation>
    </message>
    <message>
        <source>Обучение нейросети</source>
        <translation>Neural Net Training</translation>
    </message>
    <message>
        <source>Какую нейросеть обучать?</source>
        <translation>Which neural net to train?</translation>
    </message>
    <message>
        <source>Тактов: %1, время: %2 с</source>
        <translation>Passes: %1, time: %2 s</translation>
    </message>
    <message>
        <source>Ошибка моделирования</source>
        <translation>Simulation error</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки: %1. До конца работы программы они хранятся только в памяти.</source>
        <translation>Cannot save the settings: %1. They are kept in memory until the program ends.</translation>
    </message>
    <message>
        <source>Ошибка загрузки схемы из файла %1: %2</source>
        <translation>Error loading the scheme from the file %1: %2</translation>
    </message>
    <message>
        <source>. Файл сохранён как %1</source>
        <translation>. The file was kept as %1</translation>
    </message>
    <message>
        <source>Приблизить</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Отодвинуть</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Список элементов</source>
        <translation>Element List</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Запустить моделирование</source>
        <translation>Start the simulation</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Остановить моделирование</source>
        <translation>Stop the simulation</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Добавить в обучающий датасет</source>
        <translation>Add to Training Data</translation>
    </message>
    <message>
        <source>Обучение</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Показать всю схему</source>
        <translation>Show Whole Scheme</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Один такт моделирования</source>
        <translation>One simulation step</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Координаты указателя</source>
        <translation>Pointer Coordinates</translation>
    </message>
    <message>
        <source>Показывать веса</source>
        <translation>Show Weights</translation>
    </message>
    <message>
        <source>Связи нейросети: синие — положительные веса, оранжевые — отрицательные, толщина — величина веса; заливка нейрона — смещение</source>
        <translation>Neural net links: blue for positive weights, orange for negative, thickness for the weight&apos;s size; a neuron&apos;s fill shows its bias</translation>
    </message>
    <message>
        <source>Данные не соответствуют структуре нейросети</source>
        <translation>The data do not match the neural net&apos;s structure</translation>
    </message>
    <message>
        <source>добавление в обучающий датасет</source>
        <translation>adding to the training data</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Последние файлы</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Дублировать</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>рисование на тачскрине</source>
        <translation>drawing on the touchscreen</translation>
    </message>
    <message>
        <source>переключение</source>
        <translation>toggle</translation>
    </message>
    <message>
        <source>Отменено: %1</source>
        <translation>Undone: %1</translation>
    </message>
    <message>
        <source>Повторено: %1</source>
        <translation>Redone: %1</translation>
    </message>
    <message>
        <source>Ничего не выделено</source>
        <translation>Nothing is selected</translation>
    </message>
    <message>
        <source>Скопировано элементов: %1</source>
        <translation>Elements copied: %1</translation>
    </message>
    <message>
        <source>вырезание %1</source>
        <translation>cut %1</translation>
    </message>
    <message>
        <source>вставка</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>дублирование</source>
        <translation>duplicate</translation>
    </message>
    <message>
        <source>недоступно во время моделирования: сначала нажмите «Стоп»</source>
        <translation>not available while simulating: press &quot;Stop&quot; first</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>изменить</source>
        <translation>change it</translation>
    </message>
    <message>
        <source>удалить</source>
        <translation>delete it</translation>
    </message>
    <message>
        <source>Это действие нельзя отменить: оно изменило бы закреплённые элементы задания.</source>
        <translation>This cannot be undone: it would change the task&apos;s fixed elements.</translation>
    </message>
    <message>
        <source>Это действие нельзя повторить: оно изменило бы закреплённые элементы задания.</source>
        <translation>This cannot be redone: it would change the task&apos;s fixed elements.</translation>
    </message>
    <message>
        <source>вырезать</source>
        <translation>cut it</translation>
    </message>
    <message>
        <source>перемещать</source>
        <translation>move it</translation>
    </message>
</context>
<context>
    <name>kelvo::TMapView</name>
    <message>
        <source>обучающие строки</source>
        <translation>training rows</translation>
    </message>
    <message>
        <source>тестовые строки</source>
        <translation>test rows</translation>
    </message>
    <message>
        <source>граница 0.5</source>
        <translation>threshold 0.5</translation>
    </message>
</context>
<context>
    <name>kelvo::TNeuralNetForm</name>
    <message>
        <source>Нейросеть</source>
        <translation>Neural Net</translation>
    </message>
    <message>
        <source>Слой</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>Нейронов</source>
        <translation>Neurons</translation>
    </message>
    <message>
        <source>Неверное значение %1 для слоя %2</source>
        <translation>Invalid value %1 for layer %2</translation>
    </message>
    <message>
        <source>Сеть должна иметь %1 слоя</source>
        <translation>The net must have %1 layers</translation>
    </message>
</context>
<context>
    <name>kelvo::TNeuronForm</name>
    <message>
        <source>Свойства нейрона</source>
        <translation>Neuron Properties</translation>
    </message>
    <message>
        <source>Сумма входов</source>
        <translation>Sum of inputs</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Смещение</source>
        <translation>Bias</translation>
    </message>
    <message>
        <source>Функция активации</source>
        <translation>Activation function</translation>
    </message>
    <message>
        <source>Ступенька</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Сигмоида</source>
        <translation>Sigmoid</translation>
    </message>
    <message>
        <source>Линейная</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Неверное значение порога срабатывания</source>
        <translation>Invalid bias value</translation>
    </message>
</context>
<context>
    <name>kelvo::TNotForm</name>
    <message>
        <source>Элемент НЕ</source>
        <translation>NOT Gate</translation>
    </message>
</context>
<context>
    <name>kelvo::TOnOffForm</name>
    <message>
        <source>Выключатель</source>
        <translation>On/Off Switch</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
</context>
<context>
    <name>kelvo::TRecoveryDialog</name>
    <message>
        <source>схема без имени</source>
        <translation>untitled scheme</translation>
    </message>
    <message>
        <source>схема файла </source>
        <translation>scheme of the file </translation>
    </message>
    <message>
        <source> (файл изменён на диске после этого)</source>
        <translation> (the file was changed on disk since)</translation>
    </message>
    <message>
        <source>Восстановление</source>
        <translation>Recovery</translation>
    </message>
    <message>
        <source>Восстановить несохранённую схему?</source>
        <translation>Restore an unsaved scheme?</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Позже</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>kelvo::TSchemeView</name>
    <message>
        <source>перемещение</source>
        <translation>move</translation>
    </message>
</context>
<context>
    <name>kelvo::TSelectInputForm</name>
    <message>
        <source>Выбор линии</source>
        <translation>Choose a Line</translation>
    </message>
</context>
<context>
    <name>kelvo::TSubschemeCommands</name>
    <message>
        <source>Сделать подсхему</source>
        <translation>Make subscheme</translation>
    </message>
    <message>
        <source>Свернуть выделенное в одну подсхему с именованными выводами</source>
        <translation>Wrap the selection into one subscheme with named pins</translation>
    </message>
    <message>
        <source>Разобрать подсхему</source>
        <translation>Take subscheme apart</translation>
    </message>
    <message>
        <source>Вернуть содержимое выделенной подсхемы на уровень выше</source>
        <translation>Put the inside of the selected subscheme back on the level above</translation>
    </message>
    <message>
        <source>Вставить схему как подсхему…</source>
        <translation>Insert scheme as subscheme…</translation>
    </message>
    <message>
        <source>Сделать схему из файла одной подсхемой</source>
        <translation>Make the scheme of a file one subscheme</translation>
    </message>
    <message>
        <source>Обновить из файла</source>
        <translation>Update from file</translation>
    </message>
    <message>
        <source>Перечитать все подсхемы, вставленные из файла выделенной подсхемы</source>
        <translation>Reload every subscheme inserted from the file of the selected subscheme</translation>
    </message>
    <message>
        <source>Открыть подсхему</source>
        <translation>Open subscheme</translation>
    </message>
    <message>
        <source>Наверх</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Щёлкните уровень, чтобы вернуться к нему (Backspace — на уровень выше)</source>
        <translation>Click a level to go back to it (Backspace goes one level up)</translation>
    </message>
    <message>
        <source>Вставить схему как подсхему</source>
        <translation>Insert scheme as subscheme</translation>
    </message>
    <message>
        <source>Остановите моделирование</source>
        <translation>Stop the simulation</translation>
    </message>
    <message>
        <source>Выделите элементы для подсхемы</source>
        <translation>Select the elements for the subscheme</translation>
    </message>
    <message>
        <source>Имя подсхемы:</source>
        <translation>Subscheme name:</translation>
    </message>
    <message>
        <source>Имя подсхемы не должно быть пустым и содержать кавычки или точки</source>
        <translation>A subscheme name must not be empty or contain quotes or dots</translation>
    </message>
    <message>
        <source>Выделите одну подсхему</source>
        <translation>Select one subscheme</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
    <message>
        <source>Ошибка загрузки схемы из файла %1: %2</source>
        <translation>Error loading the scheme from the file %1: %2</translation>
    </message>
    <message>
        <source>Нет подсхем, вставленных из файла %1</source>
        <translation>No subscheme was inserted from the file %1</translation>
    </message>
    <message>
        <source>Обновлено подсхем: %1</source>
        <translation>Subschemes updated: %1</translation>
    </message>
    <message>
        <source>Выводов больше нет, их провода отключены: %1</source>
        <translation>These pins are gone and their wires were disconnected: %1</translation>
    </message>
</context>
<context>
    <name>kelvo::TSwitchForm</name>
    <message>
        <source>Переключатель</source>
        <translation>Rotary Switch</translation>
    </message>
</context>
<context>
    <name>kelvo::TTaskCommands</name>
    <message>
        <source>Сохранить как задание…</source>
        <translation>Save as Task…</translation>
    </message>
    <message>
        <source>Сохранить схему как задание для учеников: текст задания и закреплённые элементы</source>
        <translation>Save the scheme as a task for students: the task text and the fixed elements</translation>
    </message>
    <message>
        <source>Проверить работы…</source>
        <translation>Grade Works…</translation>
    </message>
    <message>
        <source>Проверить папку работ учеников по таблице проверки</source>
        <translation>Grade a folder of students&apos; works against a check table</translation>
    </message>
    <message>
        <source>Закрепить</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Закрепить выделенные элементы задания: ученик сможет только подключать к ним провода</source>
        <translation>Fix the selected elements of the task: the student can only join wires to them</translation>
    </message>
    <message>
        <source>Проверить задание</source>
        <translation>Check Task</translation>
    </message>
    <message>
        <source>Проверить схему по открытым строкам задания</source>
        <translation>Check the scheme against the task&apos;s public rows</translation>
    </message>
    <message>
        <source>Задание</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Показать текст задания</source>
        <translation>Show the task text</translation>
    </message>
    <message>
        <source>Открепить</source>
        <translation>Unfix</translation>
    </message>
    <message>
        <source>Сначала нужно остановить эмуляцию</source>
        <translation>Stop the simulation first</translation>
    </message>
    <message>
        <source>Откреплено элементов: </source>
        <translation>Elements unfixed: </translation>
    </message>
    <message>
        <source>Закреплено элементов: </source>
        <translation>Elements fixed: </translation>
    </message>
    <message>
        <source>В задании нет строк проверки</source>
        <translation>The task has no check rows</translation>
    </message>
    <message>
        <source>Проверка задания</source>
        <translation>Checking the Task</translation>
    </message>
</context>
<context>
    <name>kelvo::TTaskForm</name>
    <message>
        <source>Задание</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Проверить задание</source>
        <translation>Check Task</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Текст задания не задан.</source>
        <translation>The task has no text.</translation>
    </message>
</context>
<context>
    <name>kelvo::TTaskTextDialog</name>
    <message>
        <source>Задание</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Текст задания, который увидит ученик:</source>
        <translation>The task text the student will see:</translation>
    </message>
    <message>
        <source>Открытые строки проверки (необязательно): таблица проверки, первая строка — имена входов и выходов</source>
        <translation>Public check rows (optional): a check table, its first line the names of the inputs and outputs</translation>
    </message>
    <message>
        <source>Закреплённые элементы (Правка → Закрепить) ученик не сможет двигать и удалять; если ничего не закреплено, закрепляются именованные входы и выходы.</source>
        <translation>The student cannot move or delete fixed elements (Edit → Fix); when nothing is fixed, the named inputs and outputs are fixed.</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Строки проверки не подходят к схеме: </source>
        <translation>The check rows do not fit the scheme: </translation>
    </message>
</context>
<context>
    <name>kelvo::TTestVectorsForm</name>
    <message>
        <source>Проверка по таблице</source>
        <translation>Table Check</translation>
    </message>
    <message>
        <source>Открыть таблицу…</source>
        <translation>Open Table…</translation>
    </message>
    <message>
        <source>Проверить снова</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Таблица проверки</source>
        <translation>Check table</translation>
    </message>
    <message>
        <source>Таблица проверки (*.csv);;Все файлы (*)</source>
        <translation>Check table (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Проверка по таблице…</source>
        <translation>Table check…</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Проходов</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>вход</source>
        <translation>input</translation>
    </message>
    <message>
        <source>выход</source>
        <translation>output</translation>
    </message>
    <message>
        <source>верно</source>
        <translation>correct</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>wrong</translation>
    </message>
    <message>
        <source>не установилось</source>
        <translation>not settled</translation>
    </message>
    <message>
        <source>ожидалось %1, получено %2</source>
        <translation>expected %1, got %2</translation>
    </message>
</context>
<context>
    <name>kelvo::TTextForm</name>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
</context>
<context>
    <name>kelvo::TTimingDiagram</name>
    <message>
        <source>Временная диаграмма</source>
        <translation>Timing Diagram</translation>
    </message>
    <message>
        <source>Добавить выделенные</source>
        <translation>Add Selected</translation>
    </message>
    <message>
        <source>Сигналы элементов, выделенных на схеме</source>
        <translation>The signals of the elements selected on the scheme</translation>
    </message>
    <message>
        <source>Добавить из списка…</source>
        <translation>Add from List…</translation>
    </message>
    <message>
        <source>Выбрать элементы из списка</source>
        <translation>Pick elements from a list</translation>
    </message>
    <message>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Убрать выбранную дорожку</source>
        <translation>Remove the chosen track</translation>
    </message>
    <message>
        <source>Крупнее (Ctrl+колесо)</source>
        <translation>Larger (Ctrl+wheel)</translation>
    </message>
    <message>
        <source>Мельче (Ctrl+колесо)</source>
        <translation>Smaller (Ctrl+wheel)</translation>
    </message>
    <message>
        <source>Видимые дорожки в таблицу CSV</source>
        <translation>The visible tracks as a CSV table</translation>
    </message>
    <message>
        <source>Изображение…</source>
        <translation>Image…</translation>
    </message>
    <message>
        <source>Видимые дорожки за всю сохранённую историю как изображение PNG или SVG</source>
        <translation>The visible tracks over the whole kept history as a PNG or SVG image</translation>
    </message>
    <message>
        <source>Вся сохранённая история дорожек в формате VCD</source>
        <translation>The whole kept history of the tracks as VCD</translation>
    </message>
    <message>
        <source>Просмотр прошлого</source>
        <translation>View the Past</translation>
    </message>
    <message>
        <source>Показать на схеме значения прохода под курсором (выход — Esc)</source>
        <translation>Show the values of the pass under the cursor on the scheme (Esc to leave)</translation>
    </message>
    <message>
        <source>Экспорт дорожек в CSV</source>
        <translation>Export Tracks to CSV</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Экспорт изображения дорожек</source>
        <translation>Export Tracks Image</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png);;Изображение SVG (*.svg)</source>
        <translation>PNG image (*.png);;SVG image (*.svg)</translation>
    </message>
    <message>
        <source>Экспорт в VCD</source>
        <translation>Export to VCD</translation>
    </message>
    <message>
        <source>Сигналы элементов</source>
        <translation>Element signals</translation>
    </message>
    <message>
        <source>Курсор: </source>
        <translation>Cursor: </translation>
    </message>
    <message>
        <source>;  история: проходы </source>
        <translation>;  history: passes </translation>
    </message>
    <message>
        <source>;  просмотр прошлого (Esc — выход)</source>
        <translation>;  viewing the past (Esc to leave)</translation>
    </message>
    <message>
        <source>Просмотр прошлого: %1 — Esc для выхода</source>
        <translation>Viewing the past: %1 — Esc to leave</translation>
    </message>
    <message>
        <source>Нет дорожек для экспорта</source>
        <translation>No tracks to export</translation>
    </message>
    <message>
        <source>Неизвестный формат изображения «</source>
        <translation>Unknown image format &quot;</translation>
    </message>
    <message>
        <source>»: выберите png или svg</source>
        <translation>&quot;: choose png or svg</translation>
    </message>
    <message>
        <source>Kelvo: временная диаграмма</source>
        <translation>Kelvo: timing diagram</translation>
    </message>
</context>
<context>
    <name>kelvo::TTimingTracks</name>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>проход</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>время</source>
        <translation>time</translation>
    </message>
</context>
<context>
    <name>kelvo::TTouchScreenForm</name>
    <message>
        <source>Тачскрин</source>
        <translation>Touchscreen</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Столбцов</source>
        <translation>Columns</translation>
    </message>
</context>
<context>
    <name>kelvo::TTrainingForm</name>
    <message>
        <source>Выход сети: %1</source>
        <translation>Net output: %1</translation>
    </message>
    <message>
        <source>Выход %1, вычисленный сетью</source>
        <translation>Output %1 as computed by the net</translation>
    </message>
    <message>
        <source>Ожидаемый выход %1 (обучающие данные)</source>
        <translation>Expected output %1 (training data)</translation>
    </message>
    <message>
        <source> сеть</source>
        <translation> net</translation>
    </message>
    <message>
        <source> ожидается</source>
        <translation> expected</translation>
    </message>
    <message>
        <source>правка обучающих данных</source>
        <translation>training data edit</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Экспорт весов…</source>
        <translation>Export Weights…</translation>
    </message>
    <message>
        <source>Импорт весов…</source>
        <translation>Import Weights…</translation>
    </message>
    <message>
        <source>Карта решений</source>
        <translation>Decision Map</translation>
    </message>
    <message>
        <source>Матрица ошибок</source>
        <translation>Confusion Matrix</translation>
    </message>
    <message>
        <source>Записать веса, смещения и стандартизацию сети в файл JSON или CSV</source>
        <translation>Write the net&apos;s weights, biases and standardisation to a JSON or CSV file</translation>
    </message>
    <message>
        <source>Загрузить веса и смещения в сеть той же формы</source>
        <translation>Load weights and biases into a net of the same shape</translation>
    </message>
    <message>
        <source>Установить веса связей в 0</source>
        <translation>Set Link Weights to 0</translation>
    </message>
    <message>
        <source>Установить веса связей в 1</source>
        <translation>Set Link Weights to 1</translation>
    </message>
    <message>
        <source>Установить смещения в 0</source>
        <translation>Set Biases to 0</translation>
    </message>
    <message>
        <source>Заполнить входы двоичными данными</source>
        <translation>Fill Inputs with Binary Data</translation>
    </message>
    <message>
        <source>Удалить все данные</source>
        <translation>Delete All Data</translation>
    </message>
    <message>
        <source>Обнулить выходы</source>
        <translation>Zero the Outputs</translation>
    </message>
    <message>
        <source>Фильтровать</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Эпоха %v из %m</source>
        <translation>Epoch %v of %m</translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&lt;span style=&quot;background-color:#ffff00&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; тестовые строки &amp;nbsp; &lt;span style=&quot;background-color:#c0c0c0&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; вычислено сетью</source>
        <translation>&lt;span style=&quot;background-color:#ffff00&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; test rows &amp;nbsp; &lt;span style=&quot;background-color:#c0c0c0&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; computed by the net</translation>
    </message>
    <message>
        <source>Жёлтые строки — тестовые: сеть на них не учится. Серые столбцы — выходы, вычисленные сетью; рядом — ожидаемые</source>
        <translation>Yellow rows are test rows: the net does not learn from them. Grey columns are the outputs computed by the net; beside them, the expected ones</translation>
    </message>
    <message>
        <source>обучающие</source>
        <translation>training</translation>
    </message>
    <message>
        <source>тестовые</source>
        <translation>test</translation>
    </message>
    <message>
        <source>Тестовые строки с</source>
        <translation>Test rows from</translation>
    </message>
    <message>
        <source>С какой строки начинаются тестовые данные</source>
        <translation>The row where the test data begin</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Скорость обучения</source>
        <translation>Learning rate</translation>
    </message>
    <message>
        <source>Пакет</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Размер минипакета</source>
        <translation>Mini-batch size</translation>
    </message>
    <message>
        <source>Эпох</source>
        <translation>Epochs</translation>
    </message>
    <message>
        <source>Количество эпох обучения</source>
        <translation>Number of training epochs</translation>
    </message>
    <message>
        <source>&amp;Старт</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Остановить обучение; веса и смещения останутся прежними</source>
        <translation>Stop training; the weights and biases stay as they are</translation>
    </message>
    <message>
        <source>Начальные</source>
        <translation>Initial</translation>
    </message>
    <message>
        <source>Ксавье</source>
        <translation>Xavier</translation>
    </message>
    <message>
        <source>Начальные веса: как в алгоритме (от 0 до 1) или масштабированные по Ксавье (Глоро)</source>
        <translation>Initial weights: as in the algorithm (0 to 1) or scaled after Xavier (Glorot)</translation>
    </message>
    <message>
        <source>обучение нейросети</source>
        <translation>neural net training</translation>
    </message>
    <message>
        <source>Обучение нейросети</source>
        <translation>Neural Net Training</translation>
    </message>
    <message>
        <source>Загрузка данных</source>
        <translation>Loading Data</translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>импорт весов</source>
        <translation>weights import</translation>
    </message>
</context>
<context>
    <name>kelvo::TTruthTableForm</name>
    <message>
        <source>Таблица истинности</source>
        <translation>Truth Table</translation>
    </message>
    <message>
        <source>Входы:</source>
        <translation>Inputs:</translation>
    </message>
    <message>
        <source>Выходы:</source>
        <translation>Outputs:</translation>
    </message>
    <message>
        <source>Построить таблицу</source>
        <translation>Build Table</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Формула:</source>
        <translation>Formula:</translation>
    </message>
    <message>
        <source>Таблица по формуле</source>
        <translation>Table from formula</translation>
    </message>
    <message>
        <source>Правка вручную (щелчок по выходу: 0 → 1 → x)</source>
        <translation>Edit by hand (click an output: 0 → 1 → x)</translation>
    </message>
    <message>
        <source>Формулы</source>
        <translation>Formulas</translation>
    </message>
    <message>
        <source>Сумма произведений (группы единиц)</source>
        <translation>Sum of products (groups of ones)</translation>
    </message>
    <message>
        <source>Произведение сумм (группы нулей)</source>
        <translation>Product of sums (groups of zeros)</translation>
    </message>
    <message>
        <source>Выход:</source>
        <translation>Output:</translation>
    </message>
    <message>
        <source>Карта Карно</source>
        <translation>Karnaugh Map</translation>
    </message>
    <message>
        <source>Шаги</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Загрузить CSV…</source>
        <translation>Load CSV…</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>И, ИЛИ, НЕ</source>
        <translation>AND, OR, NOT</translation>
    </message>
    <message>
        <source>Только И-НЕ</source>
        <translation>NAND only</translation>
    </message>
    <message>
        <source>Только ИЛИ-НЕ</source>
        <translation>NOR only</translation>
    </message>
    <message>
        <source>в новую схему</source>
        <translation>into a new scheme</translation>
    </message>
    <message>
        <source>Построить схему</source>
        <translation>Build Scheme</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Таблица (*.csv);;Все файлы (*)</source>
        <translation>Table (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Таблица (*.csv)</source>
        <translation>Table (*.csv)</translation>
    </message>
    <message>
        <source>В схеме нет именованных входов или выходов: таблицу можно задать формулой или вручную</source>
        <translation>The scheme has no named inputs or outputs: enter the table as a formula or by hand</translation>
    </message>
    <message>
        <source>Отметьте входы и выходы и нажмите «Построить таблицу»</source>
        <translation>Tick the inputs and outputs and press &quot;Build Table&quot;</translation>
    </message>
    <message>
        <source>Сначала нужно остановить эмуляцию</source>
        <translation>Stop the simulation first</translation>
    </message>
    <message>
        <source>Не выбран ни один вход</source>
        <translation>No input is chosen</translation>
    </message>
    <message>
        <source>Не выбран ни один выход</source>
        <translation>No output is chosen</translation>
    </message>
    <message>
        <source>Слишком много входов: </source>
        <translation>Too many inputs: </translation>
    </message>
    <message>
        <source> (в редакторе не больше 16; больше — в kelvo-cli table)</source>
        <translation> (at most 16 in the editor; more with kelvo-cli table)</translation>
    </message>
    <message>
        <source>Строится таблица…</source>
        <translation>Building the table…</translation>
    </message>
    <message>
        <source>Входов: </source>
        <translation>Inputs: </translation>
    </message>
    <message>
        <source>, строк: </source>
        <translation>, rows: </translation>
    </message>
    <message>
        <source> — сумма произведений:
</source>
        <translation> — sum of products:
</translation>
    </message>
    <message>
        <source> — произведение сумм:
</source>
        <translation> — product of sums:
</translation>
    </message>
    <message>
        <source>  Итог: </source>
        <translation>  Result: </translation>
    </message>
    <message>
        <source>Таблица изменена вручную</source>
        <translation>The table was changed by hand</translation>
    </message>
    <message>
        <source>Ошибка в формуле, </source>
        <translation>Error in the formula, </translation>
    </message>
    <message>
        <source>Не удалось открыть файл </source>
        <translation>Cannot open the file </translation>
    </message>
    <message>
        <source>Нет таблицы</source>
        <translation>No table</translation>
    </message>
    <message>
        <source>Не удалось записать </source>
        <translation>Cannot write </translation>
    </message>
    <message>
        <source>Таблица сохранена: </source>
        <translation>Table saved: </translation>
    </message>
    <message>
        <source>Построена схема: элементов </source>
        <translation>Scheme built: elements </translation>
    </message>
    <message>
        <source>, вентилей </source>
        <translation>, gates </translation>
    </message>
    <message>
        <source>. В схеме уже были элементы с именами </source>
        <translation>. The scheme already had elements named </translation>
    </message>
    <message>
        <source>: проверка по таблице не различит их с новыми</source>
        <translation>: a table check will not tell them from the new ones</translation>
    </message>
</context>
<context>
    <name>kelvo::TTruthTableModel</name>
    <message>
        <source>Выходы зависят от наборов, поданных раньше (память)</source>
        <translation>The outputs depend on earlier inputs (memory)</translation>
    </message>
    <message>
        <source>Выходы не установились (схема колеблется)</source>
        <translation>The outputs did not settle (the scheme oscillates)</translation>
    </message>
</context>
<context>
    <name>kelvo::TViewsCommands</name>
    <message>
        <source>Экспорт изображения…</source>
        <translation>Export Image…</translation>
    </message>
    <message>
        <source>Сохранить схему (или выделенное) как SVG, PNG или PDF</source>
        <translation>Save the scheme (or the selection) as SVG, PNG or PDF</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Напечатать схему, уместив её на страницу</source>
        <translation>Print the scheme, fitted to the page</translation>
    </message>
    <message>
        <source>Временная диаграмма</source>
        <translation>Timing Diagram</translation>
    </message>
    <message>
        <source>Сигналы схемы во времени</source>
        <translation>The scheme&apos;s signals over time</translation>
    </message>
    <message>
        <source>Проверить по таблице…</source>
        <translation>Check Against Table…</translation>
    </message>
    <message>
        <source>Проверить схему по таблице входов и ожидаемых выходов (CSV)</source>
        <translation>Check the scheme against a table of inputs and expected outputs (CSV)</translation>
    </message>
    <message>
        <source>Таблица истинности…</source>
        <translation>Truth Table…</translation>
    </message>
    <message>
        <source>Таблица истинности схемы, минимальные формулы, карта Карно и схема по таблице</source>
        <translation>The scheme&apos;s truth table, minimal formulas, Karnaugh map and a scheme from the table</translation>
    </message>
    <message>
        <source>Экспорт изображения</source>
        <translation>Export Image</translation>
    </message>
    <message>
        <source>Изображение SVG (*.svg);;Изображение PNG (*.png);;Документ PDF (*.pdf)</source>
        <translation>SVG image (*.svg);;PNG image (*.png);;PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Масштаб PNG:</source>
        <translation>PNG scale:</translation>
    </message>
    <message>
        <source>Изображение сохранено: %1</source>
        <translation>Image saved: %1</translation>
    </message>
    <message>
        <source>Печать схемы</source>
        <translation>Print Scheme</translation>
    </message>
    <message>
        <source>Сначала нужно остановить эмуляцию</source>
        <translation>Stop the simulation first</translation>
    </message>
</context>
<context>
    <name>kelvo::TVoltmeterForm</name>
    <message>
        <source>Вольтметр</source>
        <translation>Voltmeter</translation>
    </message>
</context>
</TS>

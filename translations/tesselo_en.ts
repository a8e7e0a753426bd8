<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English texts of the desktop program. Each source is the program's own text, shown as
     it is where the person's language is Russian; lrelease makes the .qm kept inside the
     program when it is built. Add an entry for every new text of the program's own. -->
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Tesselo</name>
    <message>
        <source>Распознавание квазипериодической последовательности, включающей серии идентичных фрагментов.</source>
        <translation>Tesselo: recognition of a quasi-periodic sequence made of series of identical fragments</translation>
    </message>
    <message>
        <source>Не выбран словарь!!!</source>
        <translation>The dictionary is empty: type a word first (click its letters, or Edit &gt; Add Word...).</translation>
    </message>
    <message>
        <source>Данное слово будет выбрано в качестве образца: 
 x = %d, y = %d, PatNum = %d</source>
        <translation>Word %1 (%2) is the pattern now: &quot;Create&quot; hides it in the series.</translation>
    </message>
    <message>
        <source>Не выбран образец, /n для выбора нажмите правую кнопку мыши на выбранном слове.</source>
        <translation>No pattern is chosen: right-click a word of the dictionary to make it the pattern.</translation>
    </message>
    <message>
        <source>Слишком длинные слова в словаре!!!</source>
        <translation>The dictionary&apos;s words are too long for the series.</translation>
    </message>
    <message>
        <source>Выбранное слово слишком длино, чтобы быть образцом</source>
        <translation>The chosen word is too long to be the pattern.</translation>
    </message>
    <message>
        <source>Не удалось построить последовательность: при заданных параметрах фрагменты нельзя расположить.</source>
        <translation>The series could not be built: with these parameters the fragments cannot be laid out.</translation>
    </message>
    <message>
        <source>Недостаточно памяти для проведения эксперимента.</source>
        <translation>Not enough memory for the experiment.</translation>
    </message>
    <message>
        <source>Параметры некорректны</source>
        <translation>The parameters are incorrect: B and T_min must allow at least as many fragments as the least count and the pattern need. Give a greater B or a smaller T_min.</translation>
    </message>
    <message>
        <source>Параметры некорректны: значение AMid недопустимо</source>
        <translation>The parameters are incorrect: A+ must lie between 0 and B.</translation>
    </message>
    <message>
        <source>Параметры некорректны: значение BMid недопустимо</source>
        <translation>The parameters are incorrect: B- must lie between 0 and B.</translation>
    </message>
    <message>
        <source>Параметры некорректны: значение TMin недопустимо</source>
        <translation>The parameters are incorrect: T_min must be greater than the letters&apos; length q and at most B.</translation>
    </message>
    <message>
        <source>Параметры некорректны: значение TMax недопустимо</source>
        <translation>The parameters are incorrect: T_max must lie between T_min and B.</translation>
    </message>
    <message>
        <source>Параметры некорректны: множество допустимых значений пусто </source>
        <translation>The parameters are incorrect: with these bounds no position can start a fragment. Widen A+ and B- or T_min..T_max.</translation>
    </message>
    <message>
        <source>Series Parametres</source>
        <translation>Series Parameters</translation>
    </message>
</context>
</TS>

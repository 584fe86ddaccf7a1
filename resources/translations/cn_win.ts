<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow1</name>
    <message>
        <source>ON</source>
        <translation></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation></translation>
    </message>
    <message>
        <source>About Tonvale Editor</source>
        <translation>关于Tonvale Editor</translation>
    </message>
    <message>
        <source>About Zeltor QMX Editor</source>
        <translation>关于Zeltor QMX Editor</translation>
    </message>
    <message>
        <source>Preset 
 Sounds</source>
        <translation>预设
音色</translation>
    </message>
    <message>
        <source>Pad 
 Settings </source>
        <translation>打击垫
设置</translation>
    </message>
    <message>
        <source>Kit 
 Chain</source>
        <translation>音色
组链</translation>
    </message>
    <message>
        <source>KIT CHIAN <byte value="xd"/>
FUNCTION</source>
        <translation>音色组
链功能</translation>
    </message>
    <message>
        <source>DEL </source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Kit List</source>
        <translation>kitList</translation>
    </message>
    <message>
        <source>The range of kit number is 1~100.</source>
        <translation>鼓组序号范围是1~100.</translation>
    </message>
    <message>
        <source>Wrong data in file：</source>
        <translation>文件数据错误:</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>CopyKitFunc</name>
    <message>
        <source>Kit Copy</source>
        <translation>复制音色组</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CopyPadFunc</name>
    <message>
        <source>Pad Copy</source>
        <translation>复制打击垫</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CustomDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Export Sound</source>
        <translation>导出音色</translation>
    </message>
    <message>
        <source>,  </source>
        <translation>，</translation>
    </message>
    <message>
        <source>is successfully exported.</source>
        <translation>导出成功。</translation>
    </message>
    <message>
        <source>File location:</source>
        <translation>文件位置：</translation>
    </message>
</context>
<context>
    <name>DeviceDetector</name>
    <message>
        <source>Select Disk</source>
        <translation>选择磁盘</translation>
    </message>
    <message>
        <source>Device Unconnect(Default)</source>
        <translation>设备未连接（默认）</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ImportTip</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>LineEdit</name>
    <message>
        <source>Kit Copy</source>
        <translation>复制音色组</translation>
    </message>
</context>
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
 Settings</source>
        <translation>打击垫
配置</translation>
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
    <message>
        <source>Create A New Sound Group</source>
        <translation>新建音色组</translation>
    </message>
    <message>
        <source>Link Group:</source>
        <translation>联动组：</translation>
    </message>
    <message>
        <source>MainWindow</source>
        <translation>主窗口</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Kit Copy</source>
        <translation>复制音色组</translation>
    </message>
    <message>
        <source>KIT NUMBER NO.</source>
        <translation>音色组编号</translation>
    </message>
    <message>
        <source>Switch kit Number to the previous kit
and save the current kit settings</source>
        <translation>切换到上一个音色组
并保存当前音色组设置</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Switch kit Number to the specified kit
and save the current kit settings</source>
        <translation>切换到指定的音色组
并保存当前音色组设置</translation>
    </message>
    <message>
        <source>Switch kit Number to the next kit
and save the current kit settings</source>
        <translation>切换到下一个音色组
并保存当前音色组设置</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Please import one or more INI files, or one BIN file.</source>
        <translation>请导入一个或多个INI文件，或一个BIN文件。</translation>
    </message>
    <message>
        <source>IMPORT</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Save as one or more INI files, or one BIN file.</source>
        <translation>保存为一个或多个INI文件，或一个BIN文件。</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;KIT CHAIN&lt;/p&gt;&lt;p&gt;FUNCTION&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;音色组&lt;/p&gt;&lt;p&gt;链功能&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>KIT CHAIN</source>
        <translation>音色组链</translation>
    </message>
    <message>
        <source>Save KIT CHAIN</source>
        <translation>保存音色组链</translation>
    </message>
    <message>
        <source>The sounds from computer</source>
        <translation>来自电脑的音色</translation>
    </message>
    <message>
        <source>LOCAL SOUNDS</source>
        <translation>本地音色</translation>
    </message>
    <message>
        <source>NEW</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Add Sound Files</source>
        <translation>添加音色文件</translation>
    </message>
    <message>
        <source>ADD</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete Sound</source>
        <translation>删除音色</translation>
    </message>
    <message>
        <source>MY KITS</source>
        <translation>我的音色组</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Sound library file to or from the device</source>
        <translation>与设备互传的音色库文件</translation>
    </message>
    <message>
        <source>SOUND LIBRARY</source>
        <translation>音色库</translation>
    </message>
    <message>
        <source>LED Color:</source>
        <translation>LED颜色：</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>ZeOrange</source>
        <translation>橘色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>GreBlue</source>
        <translation>蓝绿色</translation>
    </message>
    <message>
        <source>MayGreen</source>
        <translation>嫩绿色</translation>
    </message>
    <message>
        <source>LigGreen</source>
        <translation>浅绿色</translation>
    </message>
    <message>
        <source>LigBlue</source>
        <translation>浅蓝色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>AntPink</source>
        <translation>古典粉</translation>
    </message>
    <message>
        <source>HtViolet</source>
        <translation>亮紫色</translation>
    </message>
    <message>
        <source>PrlViolet</source>
        <translation>珠光紫</translation>
    </message>
    <message>
        <source>LED Hit Color:</source>
        <translation>LED击打颜色：</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD1</source>
        <translation>踩镲控制-PAD1</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD2</source>
        <translation>踩镲控制-PAD2</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD3</source>
        <translation>踩镲控制-PAD3</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD4</source>
        <translation>踩镲控制-PAD4</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD5</source>
        <translation>踩镲控制-PAD5</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD6</source>
        <translation>踩镲控制-PAD6</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD7</source>
        <translation>踩镲控制-PAD7</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD8</source>
        <translation>踩镲控制-PAD8</translation>
    </message>
    <message>
        <source>HiHat-Control-PAD9</source>
        <translation>踩镲控制-PAD9</translation>
    </message>
    <message>
        <source>HiHat-Control-TRIG1</source>
        <translation>踩镲控制-TRIG1</translation>
    </message>
    <message>
        <source>HiHat-Control-TRIG2</source>
        <translation>踩镲控制-TRIG2</translation>
    </message>
    <message>
        <source>HiHat-Control-TRIG3</source>
        <translation>踩镲控制-TRIG3</translation>
    </message>
    <message>
        <source>HiHat-Control-TRIG4</source>
        <translation>踩镲控制-TRIG4</translation>
    </message>
    <message>
        <source>HiHat-Control-TRIG5/TRIG6</source>
        <translation>踩镲控制-TRIG5/TRIG6</translation>
    </message>
    <message>
        <source>HiHat-Control-TRIG7/TRIG8</source>
        <translation>踩镲控制-TRIG7/TRIG8</translation>
    </message>
    <message>
        <source>HH Open B</source>
        <translation>踩镲开B</translation>
    </message>
    <message>
        <source>HH Open A</source>
        <translation>踩镲开A</translation>
    </message>
    <message>
        <source>HH Close B</source>
        <translation>踩镲闭B</translation>
    </message>
    <message>
        <source>HH Close A</source>
        <translation>踩镲闭A</translation>
    </message>
    <message>
        <source>HH Pedal </source>
        <translation>踩镲踏板</translation>
    </message>
    <message>
        <source>Velocity1:</source>
        <translation>力度1：</translation>
    </message>
    <message>
        <source>Velocity2:</source>
        <translation>力度2：</translation>
    </message>
    <message>
        <source>Velocity3:</source>
        <translation>力度3：</translation>
    </message>
    <message>
        <source>Velocity4:</source>
        <translation>力度4：</translation>
    </message>
    <message>
        <source>HH Layer4:</source>
        <translation>踩镲层4：</translation>
    </message>
    <message>
        <source>Pad No.:</source>
        <translation>打击垫编号：</translation>
    </message>
    <message>
        <source>Switch pad number to specified pad
and save the current pad settings</source>
        <translation>切换到指定的打击垫
并保存当前打击垫设置</translation>
    </message>
    <message>
        <source>PAD1</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD2</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD3</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD4</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD5</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD6</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD7</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD8</source>
        <translation></translation>
    </message>
    <message>
        <source>PAD9</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG1</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG2</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG3</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG4</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG5</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG6</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG7</source>
        <translation></translation>
    </message>
    <message>
        <source>TRIG8</source>
        <translation></translation>
    </message>
    <message>
        <source>FS1</source>
        <translation></translation>
    </message>
    <message>
        <source>FS2</source>
        <translation></translation>
    </message>
    <message>
        <source>MIDI NOTE#:</source>
        <translation>MIDI音符号：</translation>
    </message>
    <message>
        <source>MIDI Channel:</source>
        <translation>MIDI通道：</translation>
    </message>
    <message>
        <source>Global CH</source>
        <translation></translation>
    </message>
    <message>
        <source>MIDI GATE:</source>
        <translation>MIDI门限时间：</translation>
    </message>
    <message>
        <source>Ext CTRL:</source>
        <translation>外部控制：</translation>
    </message>
    <message>
        <source>PAD Output:</source>
        <translation>打击垫输出：</translation>
    </message>
    <message>
        <source>Mute Group:</source>
        <translation>静音组：</translation>
    </message>
    <message>
        <source>Tempo Sync:</source>
        <translation>速度同步：</translation>
    </message>
    <message>
        <source>Poly/Mono:</source>
        <translation>复音/单音：</translation>
    </message>
    <message>
        <source>Dynamic:</source>
        <translation>力度响应：</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Loop:</source>
        <translation>循环：</translation>
    </message>
    <message>
        <source>Trig Type:</source>
        <translation>触发类型：</translation>
    </message>
    <message>
        <source>Threshold:</source>
        <translation>阈值：</translation>
    </message>
    <message>
        <source>WAVE A Name:</source>
        <translation>音色A名称：</translation>
    </message>
    <message>
        <source>WAVE A Volume:</source>
        <translation>音色A音量：</translation>
    </message>
    <message>
        <source>WAVE A PAN:</source>
        <translation>音色A声像：</translation>
    </message>
    <message>
        <source>WAVE A Pitch:</source>
        <translation>音色A音调：</translation>
    </message>
    <message>
        <source>WAVE A Decay:</source>
        <translation>音色A衰减：</translation>
    </message>
    <message>
        <source>WAVE B Name:</source>
        <translation>音色B名称：</translation>
    </message>
    <message>
        <source>WAVE B Volume:</source>
        <translation>音色B音量：</translation>
    </message>
    <message>
        <source>WAVE B PAN:</source>
        <translation>音色B声像：</translation>
    </message>
    <message>
        <source>WAVE B Pitch:</source>
        <translation>音色B音调：</translation>
    </message>
    <message>
        <source>WAVE B Decay:</source>
        <translation>音色B衰减：</translation>
    </message>
    <message>
        <source>Original Order</source>
        <translation>原始顺序</translation>
    </message>
    <message>
        <source>Kit Order</source>
        <translation>音色组顺序</translation>
    </message>
    <message>
        <source>cus</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>DEL</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Import Sound List</source>
        <translation>导入音色列表</translation>
    </message>
    <message>
        <source>IMP SL</source>
        <translation>导入列表</translation>
    </message>
    <message>
        <source>Export Sound List</source>
        <translation>导出音色列表</translation>
    </message>
    <message>
        <source>EXP SL</source>
        <translation>导出列表</translation>
    </message>
    <message>
        <source>Kit No.:</source>
        <translation>音色组编号：</translation>
    </message>
    <message>
        <source>Kit Name:</source>
        <translation>音色组名称：</translation>
    </message>
    <message>
        <source>Kit Volume:</source>
        <translation>音色组音量：</translation>
    </message>
    <message>
        <source>Kit Click:</source>
        <translation>音色组节拍器：</translation>
    </message>
    <message>
        <source>Trig1</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig2</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig3</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig4</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig5</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig6</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig7</source>
        <translation></translation>
    </message>
    <message>
        <source>Trig8</source>
        <translation></translation>
    </message>
    <message>
        <source>Kit Effect1:</source>
        <translation>音色组效果1：</translation>
    </message>
    <message>
        <source>DELAY</source>
        <translation>延迟</translation>
    </message>
    <message>
        <source>REV1</source>
        <translation>混响1</translation>
    </message>
    <message>
        <source>REV2</source>
        <translation>混响2</translation>
    </message>
    <message>
        <source>PLATE</source>
        <translation>板式混响</translation>
    </message>
    <message>
        <source>GATE</source>
        <translation>门混响</translation>
    </message>
    <message>
        <source>PA VOCAL</source>
        <translation>PA人声</translation>
    </message>
    <message>
        <source>CHORUS</source>
        <translation>合唱</translation>
    </message>
    <message>
        <source>Effect1 No.:</source>
        <translation>效果1编号：</translation>
    </message>
    <message>
        <source>Effect1 Ctrl1:</source>
        <translation>效果1控制1：</translation>
    </message>
    <message>
        <source>Effect1 Ctrl2:</source>
        <translation>效果1控制2：</translation>
    </message>
    <message>
        <source>Effect1 Ctrl3:</source>
        <translation>效果1控制3：</translation>
    </message>
    <message>
        <source>Kit Effect2:</source>
        <translation>音色组效果2：</translation>
    </message>
    <message>
        <source>Effect2 No.:</source>
        <translation>效果2编号：</translation>
    </message>
    <message>
        <source>Effect2 Ctrl1:</source>
        <translation>效果2控制1：</translation>
    </message>
    <message>
        <source>Effect2 Ctrl2:</source>
        <translation>效果2控制2：</translation>
    </message>
    <message>
        <source>Effect2 Ctrl3:</source>
        <translation>效果2控制3：</translation>
    </message>
    <message>
        <source>Kit Effect3:</source>
        <translation>音色组效果3：</translation>
    </message>
    <message>
        <source>Effect3 No.:</source>
        <translation>效果3编号：</translation>
    </message>
    <message>
        <source>Effect3 Ctrl1:</source>
        <translation>效果3控制1：</translation>
    </message>
    <message>
        <source>Effect3 Ctrl2:</source>
        <translation>效果3控制2：</translation>
    </message>
    <message>
        <source>Effect3 Ctrl3:</source>
        <translation>效果3控制3：</translation>
    </message>
    <message>
        <source>Active Fx:</source>
        <translation>激活效果：</translation>
    </message>
    <message>
        <source>ECHO_PITCH</source>
        <translation>回声变调</translation>
    </message>
    <message>
        <source>PITCH SHIFT</source>
        <translation>变调</translation>
    </message>
    <message>
        <source>PING PONG</source>
        <translation>乒乓延迟</translation>
    </message>
    <message>
        <source>SPRING VERB</source>
        <translation>弹簧混响</translation>
    </message>
    <message>
        <source>FLANGER</source>
        <translation>镶边</translation>
    </message>
    <message>
        <source>REV_TREMOLO</source>
        <translation>混响+颤音</translation>
    </message>
    <message>
        <source>REV_FLANGER</source>
        <translation>混响+镶边</translation>
    </message>
    <message>
        <source>REV_CHORUS</source>
        <translation>混响+合唱</translation>
    </message>
    <message>
        <source>Effect4 No.:</source>
        <translation>效果4编号：</translation>
    </message>
    <message>
        <source>Effect4 Ctrl1:</source>
        <translation>效果4控制1：</translation>
    </message>
    <message>
        <source>Effect4 Ctrl2:</source>
        <translation>效果4控制2：</translation>
    </message>
    <message>
        <source>Effect4 Ctrl3:</source>
        <translation>效果4控制3：</translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAMPLE</source>
        <translation>采样</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Backup Identifier:</source>
        <translation>备份标识：</translation>
    </message>
    <message>
        <source>BACKUP</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Editing Effect:</source>
        <translation>正在编辑的效果：</translation>
    </message>
    <message>
        <source>Effect OFF:</source>
        <translation>效果关闭：</translation>
    </message>
    <message>
        <source>Master Effect:</source>
        <translation>主效果：</translation>
    </message>
    <message>
        <source>Effect No:</source>
        <translation>效果编号：</translation>
    </message>
    <message>
        <source>Effect Ctrl1:</source>
        <translation>效果控制1：</translation>
    </message>
    <message>
        <source>Effect Crtl2:</source>
        <translation>效果控制2：</translation>
    </message>
    <message>
        <source>Effect Crtl3:</source>
        <translation>效果控制3：</translation>
    </message>
    <message>
        <source>Audio:</source>
        <translation>音频：</translation>
    </message>
    <message>
        <source>Audio in volume:</source>
        <translation>音频输入音量：</translation>
    </message>
    <message>
        <source>BT Audio volume:</source>
        <translation>蓝牙音频音量：</translation>
    </message>
    <message>
        <source>Systan Gain:</source>
        <translation>系统增益：</translation>
    </message>
    <message>
        <source>Audio Output:</source>
        <translation>音频输出：</translation>
    </message>
    <message>
        <source>MIDI:</source>
        <translation>MIDI：</translation>
    </message>
    <message>
        <source>Global CH:</source>
        <translation>全局通道：</translation>
    </message>
    <message>
        <source>EXT CTRL:</source>
        <translation>外部控制：</translation>
    </message>
    <message>
        <source>MIDI SYNC:</source>
        <translation>MIDI同步：</translation>
    </message>
    <message>
        <source>SOFT THRU:</source>
        <translation>软直通：</translation>
    </message>
    <message>
        <source>PC SW:</source>
        <translation>PC开关：</translation>
    </message>
    <message>
        <source>CC SW:</source>
        <translation>CC开关：</translation>
    </message>
    <message>
        <source>FX Ctrl1 CC:</source>
        <translation>效果控制1 CC：</translation>
    </message>
    <message>
        <source>FX Ctrl2 CC:</source>
        <translation>效果控制2 CC：</translation>
    </message>
    <message>
        <source>Sensivity:</source>
        <translation>灵敏度：</translation>
    </message>
    <message>
        <source>Curve:</source>
        <translation>曲线：</translation>
    </message>
    <message>
        <source>Mask Time:</source>
        <translation>屏蔽时间：</translation>
    </message>
    <message>
        <source>Retrig Level:</source>
        <translation>重复触发电平：</translation>
    </message>
    <message>
        <source>Anti-cross:</source>
        <translation>防串扰：</translation>
    </message>
    <message>
        <source>Rim Gain(Threshold):</source>
        <translation>边击增益（阈值）：</translation>
    </message>
    <message>
        <source>Dynamic Range:</source>
        <translation>动态范围：</translation>
    </message>
    <message>
        <source>LCD/LED:</source>
        <translation>LCD/LED：</translation>
    </message>
    <message>
        <source>LCD Contrast:</source>
        <translation>LCD对比度：</translation>
    </message>
    <message>
        <source>LED Type:</source>
        <translation>LED类型：</translation>
    </message>
    <message>
        <source>LED LOGO:</source>
        <translation>LED标志：</translation>
    </message>
    <message>
        <source>ColorFul</source>
        <translation>炫彩</translation>
    </message>
    <message>
        <source>Tempo Indicate:</source>
        <translation>速度指示：</translation>
    </message>
    <message>
        <source>Rec Level:</source>
        <translation>录音电平：</translation>
    </message>
    <message>
        <source>Auto State:</source>
        <translation>自动状态：</translation>
    </message>
    <message>
        <source>Loop Click:</source>
        <translation>循环节拍器：</translation>
    </message>
    <message>
        <source>Loop Qtz:</source>
        <translation>循环量化：</translation>
    </message>
    <message>
        <source>Loop Meas:</source>
        <translation>循环小节：</translation>
    </message>
    <message>
        <source>Loop Meas Index:</source>
        <translation>循环小节序号：</translation>
    </message>
    <message>
        <source>Rec Pad:</source>
        <translation>录音打击垫：</translation>
    </message>
    <message>
        <source>Click Sound No.:</source>
        <translation>节拍器音色编号：</translation>
    </message>
    <message>
        <source>Click Sound Name:</source>
        <translation>节拍器音色名称：</translation>
    </message>
    <message>
        <source>beat:</source>
        <translation>拍数：</translation>
    </message>
    <message>
        <source>Click Pan:</source>
        <translation>节拍器声像：</translation>
    </message>
    <message>
        <source>Click Volume:</source>
        <translation>节拍器音量：</translation>
    </message>
    <message>
        <source>Click Output:</source>
        <translation>节拍器输出：</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手册</translation>
    </message>
    <message>
        <source>Sound Kit Interface</source>
        <translation>音色组界面</translation>
    </message>
    <message>
        <source>Back to Main Interface</source>
        <translation>返回主界面</translation>
    </message>
    <message>
        <source>Export sound library</source>
        <translation>导出音色库</translation>
    </message>
    <message>
        <source>Import sound library</source>
        <translation>导入音色库</translation>
    </message>
    <message>
        <source>Global Setting Interface</source>
        <translation>全局设置界面</translation>
    </message>
    <message>
        <source>Renumber</source>
        <translation>重新编号</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The kit number can not be blank.</source>
        <translation>鼓组序号不能为空。</translation>
    </message>
    <message>
        <source>Except for the option &apos;OFF&apos;, the link1 parameter must not be the same as the link2 parameter.</source>
        <translation>除“OFF”选项外，link1参数不能与link2参数相同。</translation>
    </message>
    <message>
        <source>Except for the option &apos;OFF&apos;, the link2 parameter must not be the same as the link1 parameter.</source>
        <translation>除“OFF”选项外，link2参数不能与link1参数相同。</translation>
    </message>
    <message>
        <source>Invalid Value</source>
        <translation>无效值</translation>
    </message>
    <message>
        <source>Value must be between 0 and 511.</source>
        <translation>数值必须在0到511之间。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Missing some files for the program!</source>
        <translation>程序缺少部分文件！</translation>
    </message>
    <message>
        <source>File Location: </source>
        <translation>文件位置：</translation>
    </message>
    <message>
        <source>The target file was not found.</source>
        <translation>未找到目标文件。</translation>
    </message>
    <message>
        <source>Metronome sounds were not found.</source>
        <translation>未找到节拍器音色。</translation>
    </message>
    <message>
        <source>Wave prm file is error.</source>
        <translation>音色参数文件错误。</translation>
    </message>
    <message>
        <source>The current disk is not the sampler pad.</source>
        <translation>当前磁盘不是打击垫设备。</translation>
    </message>
    <message>
        <source>These sounds were not added to the 415 device:</source>
        <translation>以下音色未能添加到415设备：</translation>
    </message>
    <message>
        <source> and </source>
        <translation> 和 </translation>
    </message>
    <message>
        <source>and </source>
        <translation>和 </translation>
    </message>
    <message>
        <source>is automatically renamed, as it exceeds 10 characters or contains special symbol.</source>
        <translation>已被自动重命名，因为名称超过10个字符或含有特殊符号。</translation>
    </message>
    <message>
        <source>are automatically renamed, as they exceed 10 characters or contain special symbol.</source>
        <translation>已被自动重命名，因为名称超过10个字符或含有特殊符号。</translation>
    </message>
    <message>
        <source>The </source>
        <translation>第</translation>
    </message>
    <message>
        <source>item is automatically renamed, as it exceeds 16 characters or ends with special symbol.</source>
        <translation>项已被自动重命名，因为名称超过16个字符或以特殊符号结尾。</translation>
    </message>
    <message>
        <source>item are automatically renamed, as they exceed 16 characters or end with special symbol.</source>
        <translation>项已被自动重命名，因为名称超过16个字符或以特殊符号结尾。</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Metronome Setting:</source>
        <translation>节拍器设置：</translation>
    </message>
    <message>
        <source>Metronome Sound List:</source>
        <translation>节拍器音色列表：</translation>
    </message>
    <message>
        <source>Import click sound</source>
        <translation>导入节拍器音色</translation>
    </message>
    <message>
        <source>Delete click sound</source>
        <translation>删除节拍器音色</translation>
    </message>
    <message>
        <source>Export Global</source>
        <translation>导出全局设置</translation>
    </message>
    <message>
        <source>Sound Kit Setting</source>
        <translation>音色组设置</translation>
    </message>
    <message>
        <source>HH Setting</source>
        <translation>踩镲设置</translation>
    </message>
    <message>
        <source>Pad Setting</source>
        <translation>打击垫设置</translation>
    </message>
    <message>
        <source>DEFAULT</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>KIT</source>
        <translation>音色组</translation>
    </message>
    <message>
        <source>ASC</source>
        <translation>升序</translation>
    </message>
    <message>
        <source>DESC</source>
        <translation>降序</translation>
    </message>
    <message>
        <source>Ascending Order</source>
        <translation>升序排列</translation>
    </message>
    <message>
        <source>Descending Order</source>
        <translation>降序排列</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Failed to create temporary directory!</source>
        <translation>创建临时目录失败！</translation>
    </message>
    <message>
        <source>Temporary folder (%1): %2</source>
        <translation>临时文件夹（%1）：%2</translation>
    </message>
    <message>
        <source>Other users may replace what lies in this folder: it is not yours, others may write to it and it lacks the sticky bit.</source>
        <translation>其他用户可以替换此文件夹中的内容：它不属于您，其他用户可以写入，且没有粘滞位。</translation>
    </message>
    <message>
        <source>The program&apos;s folder in the temporary folder has been replaced by something else.</source>
        <translation>程序在临时文件夹中的文件夹已被其他内容替换。</translation>
    </message>
    <message>
        <source>The default browser failed to open it.</source>
        <translation>默认浏览器无法打开该文件。</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Quit?</source>
        <translation>退出？</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Kit name can&apos;t be blank!</source>
        <translation>音色组名称不能为空！</translation>
    </message>
    <message>
        <source>The kit name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation>音色组名称必须以字母或数字开头和结尾，中间可以包含字母、数字、空格及以下符号：</translation>
    </message>
    <message>
        <source>The maximum number of kit name&apos;s character can&apos;t exceed 10!</source>
        <translation>音色组名称不能超过10个字符！</translation>
    </message>
    <message>
        <source>Pad Copy </source>
        <translation>复制打击垫</translation>
    </message>
    <message>
        <source>Clear Assignments</source>
        <translation>清除分配</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Copy completed.</source>
        <translation>复制完成。</translation>
    </message>
    <message>
        <source>Kit No.</source>
        <translation>音色组编号</translation>
    </message>
    <message>
        <source>This sound is not in wave format!</source>
        <translation>该音色不是wave格式！</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>请稍候…</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中…</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>采样</translation>
    </message>
    <message>
        <source>Sound list can not be blank while performing an export operation.</source>
        <translation>执行导出操作时音色列表不能为空。</translation>
    </message>
    <message>
        <source>Open file error.</source>
        <translation>打开文件错误。</translation>
    </message>
    <message>
        <source>successfully exported.</source>
        <translation>导出成功。</translation>
    </message>
    <message>
        <source>File Location:</source>
        <translation>文件位置：</translation>
    </message>
    <message>
        <source>My sound list can not be blank while performing an import operation.</source>
        <translation>执行导入操作时我的音色列表不能为空。</translation>
    </message>
    <message>
        <source>Select the wave sort txt file.</source>
        <translation>选择音色排序txt文件。</translation>
    </message>
    <message>
        <source>The number of waves in the imported file is not equal to sound list. Import failed!</source>
        <translation>导入文件中的音色数量与音色列表不一致，导入失败！</translation>
    </message>
    <message>
        <source>Unable to find sound information in the sound list. Import failed!</source>
        <translation>在音色列表中找不到音色信息，导入失败！</translation>
    </message>
    <message>
        <source>The list is full. Please delete some metronome sounds before importing more.</source>
        <translation>列表已满，请先删除部分节拍器音色再导入。</translation>
    </message>
    <message>
        <source>Obtain click sound files</source>
        <translation>获取节拍器音色文件</translation>
    </message>
    <message>
        <source>Waring</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Only supports importing up to 5 metronome sounds.</source>
        <translation>最多只支持导入5个节拍器音色。</translation>
    </message>
    <message>
        <source>The list capacity is 5. Please import metronome sounds  up to the maximum capacity based on the list&apos;s limit.</source>
        <translation>列表容量为5，请按列表上限导入节拍器音色至最大容量。</translation>
    </message>
    <message>
        <source>The sound length is less than 4KB and does not support import.</source>
        <translation>音色长度小于4KB，不支持导入。</translation>
    </message>
    <message>
        <source>Metronome Sound Group</source>
        <translation>节拍器音色组</translation>
    </message>
    <message>
        <source>Deleting group name is not supported.</source>
        <translation>不支持删除组名。</translation>
    </message>
    <message>
        <source>Exporting locked sound is not supported!</source>
        <translation>不支持导出已锁定的音色！</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>The output file path is not set.</source>
        <translation>未设置输出文件路径。</translation>
    </message>
    <message>
        <source>The file is being exported...</source>
        <translation>正在导出文件…</translation>
    </message>
    <message>
        <source>The export of sound group name is not supported, </source>
        <translation>不支持导出音色组名，</translation>
    </message>
    <message>
        <source>but this will not affect the sound export.</source>
        <translation>但这不会影响音色的导出。</translation>
    </message>
    <message>
        <source>File error!</source>
        <translation>文件错误！</translation>
    </message>
    <message>
        <source>It is detected that the number of files with the same name has exceeded 100, and the exceeding part will not be exported.</source>
        <translation>检测到同名文件数量已超过100个，超出部分将不会导出。</translation>
    </message>
    <message>
        <source>Failed to write the file</source>
        <translation>写入文件失败</translation>
    </message>
    <message>
        <source>Failed to read the file.</source>
        <translation>读取文件失败。</translation>
    </message>
    <message>
        <source>*Note*</source>
        <translation>*注意*</translation>
    </message>
    <message>
        <source>Importing a new file will delete the corresponding loaded file.</source>
        <translation>导入新文件将删除对应的已加载文件。</translation>
    </message>
    <message>
        <source>Are you sure to continue?</source>
        <translation>确定要继续吗？</translation>
    </message>
    <message>
        <source>In USB device mode, import files are not supported.</source>
        <translation>USB设备模式下不支持导入文件。</translation>
    </message>
    <message>
        <source>Please stop playing the music before importing or saving the file.</source>
        <translation>请在导入或保存文件前停止播放。</translation>
    </message>
    <message>
        <source>The format of forder is error.</source>
        <translation>文件夹格式错误。</translation>
    </message>
    <message>
        <source>Select file.</source>
        <translation>选择文件。</translation>
    </message>
    <message>
        <source>Bin file(*.BIN)</source>
        <translation>Bin文件(*.BIN)</translation>
    </message>
    <message>
        <source>Select one or more files to open, please note only one binary file can be selected.</source>
        <translation>选择一个或多个要打开的文件，注意只能选择一个二进制文件。</translation>
    </message>
    <message>
        <source>Select a sound library file to open.</source>
        <translation>选择要打开的音色库文件。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The imported kit file version is outdated. Please import new version file.</source>
        <translation>导入的套鼓文件版本过旧，请导入新版本文件。</translation>
    </message>
    <message>
        <source>Only one binary file can be selected.</source>
        <translation>只能选择一个二进制文件。</translation>
    </message>
    <message>
        <source>Please import file which is generated by Zeltor QMX Editor.</source>
        <translation>请导入由Zeltor QMX Editor生成的文件。</translation>
    </message>
    <message>
        <source>No file data is selected!</source>
        <translation>未选择文件数据！</translation>
    </message>
    <message>
        <source>The file size exceeds 4GB, import failed.</source>
        <translation>文件大小超过4GB，导入失败。</translation>
    </message>
    <message>
        <source>The file size exceeds 4GB, import failed. </source>
        <translation>文件大小超过4GB，导入失败。 </translation>
    </message>
    <message>
        <source>Fail to read file, import failed.</source>
        <translation>读取文件失败，导入失败。</translation>
    </message>
    <message>
        <source>The files are loading...</source>
        <translation>文件正在加载…</translation>
    </message>
    <message>
        <source>Import failed.</source>
        <translation>导入失败。</translation>
    </message>
    <message>
        <source>Fail to read kit file, import failed.</source>
        <translation>读取鼓组文件失败，导入失败。</translation>
    </message>
    <message>
        <source>The sound of number </source>
        <translation>编号为 </translation>
    </message>
    <message>
        <source> in the wave list is incorrect.</source>
        <translation> 的音色在音色列表中有误。</translation>
    </message>
    <message>
        <source>Read wave prm file failed, import failed.</source>
        <translation>读取音色参数文件失败，导入失败。</translation>
    </message>
    <message>
        <source>Select Disk...</source>
        <translation>选择磁盘…</translation>
    </message>
    <message>
        <source>File data error!</source>
        <translation>文件数据错误！</translation>
    </message>
    <message>
        <source>The number of sound can not exceed 9999.</source>
        <translation>音色数量不能超过9999。</translation>
    </message>
    <message>
        <source>Open sound file error.</source>
        <translation>打开音色文件错误。</translation>
    </message>
    <message>
        <source>Sound data format error, import failed.</source>
        <translation>音色数据格式错误，导入失败。</translation>
    </message>
    <message>
        <source>File location: </source>
        <translation>文件位置： </translation>
    </message>
    <message>
        <source>Failed to generate file.</source>
        <translation>生成文件失败。</translation>
    </message>
    <message>
        <source>bin files(*.bin)</source>
        <translation>bin文件(*.bin)</translation>
    </message>
    <message>
        <source>ini files(*.ini)</source>
        <translation>ini文件(*.ini)</translation>
    </message>
    <message>
        <source>Output to specified directory</source>
        <translation>输出到指定目录</translation>
    </message>
    <message>
        <source>Please switch to the global configuration interface and import 5 metronome sounds.</source>
        <translation>请切换到全局设置界面并导入5个节拍器音色。</translation>
    </message>
    <message>
        <source>The output file is not set.</source>
        <translation>未设置输出文件。</translation>
    </message>
    <message>
        <source>The file is being generated...</source>
        <translation>文件正在生成中…</translation>
    </message>
    <message>
        <source>File is being generated...</source>
        <translation>文件正在生成中…</translation>
    </message>
    <message>
        <source>Error in obtaining sound, the saving is failed.</source>
        <translation>获取音色出错，保存失败。</translation>
    </message>
    <message>
        <source>Obtain sound file error.</source>
        <translation>获取音色文件错误。</translation>
    </message>
    <message>
        <source>successfully saved.</source>
        <translation>保存成功。</translation>
    </message>
    <message>
        <source>The file has been generated:</source>
        <translation>文件已生成：</translation>
    </message>
    <message>
        <source>File location:</source>
        <translation>文件位置：</translation>
    </message>
    <message>
        <source>The file already exists. Do you confirm to overwrite it?</source>
        <translation>文件已存在。确定要覆盖吗？</translation>
    </message>
    <message>
        <source>Please check path:</source>
        <translation>请检查路径：</translation>
    </message>
    <message>
        <source>The number of Click sound must be 5.</source>
        <translation>节拍器音色数量必须为5。</translation>
    </message>
    <message>
        <source>There is an error with the sound file path for Kit </source>
        <translation>音色文件路径有误，鼓组 </translation>
    </message>
    <message>
        <source>There is an error with the sound file path for Kit. </source>
        <translation>音色文件路径有误。鼓组 </translation>
    </message>
    <message>
        <source>File error:</source>
        <translation>文件错误：</translation>
    </message>
    <message>
        <source>The file has been modified. Export failed.</source>
        <translation>文件已被修改，导出失败。</translation>
    </message>
    <message>
        <source>Sound name can&apos;t be blank!</source>
        <translation>音色名称不能为空！</translation>
    </message>
    <message>
        <source>The sound name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation>音色名称必须以字母或数字开头和结尾，中间可以包含字母，数字，空格及以下符号：</translation>
    </message>
    <message>
        <source>The maximum number of sound name&apos;s character can&apos;t exceed 16!</source>
        <translation>音色名称的字符数不能超过16个！</translation>
    </message>
    <message>
        <source>Deleting locked sound is not supported!</source>
        <translation>不支持删除已锁定的音色！</translation>
    </message>
    <message>
        <source>Deleting sound group is not supported!</source>
        <translation>不支持删除音色组！</translation>
    </message>
    <message>
        <source> exists in Kit </source>
        <translation> 存在于音色组 </translation>
    </message>
    <message>
        <source>Deleting the sound is not supported.</source>
        <translation>不支持删除该音色。</translation>
    </message>
    <message>
        <source>Please clear the sound on the pad.</source>
        <translation>请先清除打击垫上的该音色。</translation>
    </message>
    <message>
        <source>Deleting sound file......</source>
        <translation>正在删除音色文件……</translation>
    </message>
    <message>
        <source>In USB device mode, the sound lock function is not supported</source>
        <translation>USB设备模式下不支持音色锁定功能</translation>
    </message>
    <message>
        <source>In USB device mode, the sound unlock function is not supported</source>
        <translation>USB设备模式下不支持音色解锁功能</translation>
    </message>
    <message>
        <source>In USB device mode, the sound rename function is not supported</source>
        <translation>USB设备模式下不支持音色重命名功能</translation>
    </message>
    <message>
        <source>Failed to rename the sound on the sampler pad.</source>
        <translation>无法在打击垫设备上重命名该音色。</translation>
    </message>
    <message>
        <source>Select file to add</source>
        <translation>选择要添加的文件</translation>
    </message>
    <message>
        <source>The selected sound category is not valid.</source>
        <translation>所选音色类别无效。</translation>
    </message>
    <message>
        <source>Choose a category to add sounds.</source>
        <translation>请选择要添加音色的类别。</translation>
    </message>
    <message>
        <source>Some files already exist. Do you want to add duplicate files?</source>
        <translation>部分文件已存在。是否添加重复的文件？</translation>
    </message>
    <message>
        <source>Some files already exist. Don&apos;t support to add duplicate files!</source>
        <translation>部分文件已存在。不支持添加重复的文件！</translation>
    </message>
    <message>
        <source>Doesn&apos;t support adding the sound of a sampler pad. File location: </source>
        <translation>不支持添加打击垫设备中的音色。文件位置：</translation>
    </message>
    <message>
        <source>Create a new category</source>
        <translation>新建类别</translation>
    </message>
    <message>
        <source>Please enter name for the category.</source>
        <translation>请输入类别名称。</translation>
    </message>
    <message>
        <source>New category name can&apos;t be blank.</source>
        <translation>新类别名称不能为空。</translation>
    </message>
    <message>
        <source>The category already exists, please recreate a new category.</source>
        <translation>该类别已存在，请重新创建新类别。</translation>
    </message>
    <message>
        <source>Deleting rvkd file is not supported!</source>
        <translation>不支持删除rvkd文件！</translation>
    </message>
    <message>
        <source>Deleting the &apos;Default&apos; group is not supported.</source>
        <translation>不支持删除&apos;Default&apos;组。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Are you sure to delete it?</source>
        <translation>确定要删除吗？</translation>
    </message>
    <message>
        <source>Group name can&apos;t be blank!</source>
        <translation>组名称不能为空！</translation>
    </message>
    <message>
        <source>Creating duplicate group name is not supported.</source>
        <translation>不支持创建重复的组名称。</translation>
    </message>
    <message>
        <source> does not exist.</source>
        <translation> 不存在。</translation>
    </message>
    <message>
        <source>The file size exceeds 4GB, save failed.</source>
        <translation>文件大小超过4GB，保存失败。</translation>
    </message>
    <message>
        <source> open error.</source>
        <translation> 打开错误。</translation>
    </message>
    <message>
        <source>Fail to open file!</source>
        <translation>打开文件失败！</translation>
    </message>
    <message>
        <source>Failed to write sound data!</source>
        <translation>写入音色数据失败！</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>The 415 device was disconnected. Tonvale Editor will quit.</source>
        <translation>415设备已断开连接。Tonvale Editor将退出。</translation>
    </message>
    <message>
        <source>If you want to enter the online mode of Tonvale Editor,</source>
        <translation>如果要进入Tonvale Editor的在线模式，</translation>
    </message>
    <message>
        <source>please connect the USB-A cable,</source>
        <translation>请连接USB-A线缆，</translation>
    </message>
    <message>
        <source>and the 415 device must be in USB device mode.</source>
        <translation>并且415设备必须处于USB设备模式。</translation>
    </message>
    <message>
        <source>Importing sound file...</source>
        <translation>正在导入音色文件…</translation>
    </message>
    <message>
        <source>Failed to delete the file. File location:</source>
        <translation>删除文件失败。文件位置：</translation>
    </message>
    <message>
        <source>sound exists in Kit </source>
        <translation>音色存在于音色组 </translation>
    </message>
    <message>
        <source>If you want to delete a sound, please find it in the right list and press &apos;OK&apos; to confirm.</source>
        <translation>如需删除音色，请在右侧列表中找到它并按&apos;OK&apos;确认。</translation>
    </message>
    <message>
        <source>File not found:</source>
        <translation>找不到文件：</translation>
    </message>
    <message>
        <source>Open Error</source>
        <translation>打开错误</translation>
    </message>
    <message>
        <source>The 415 device was disconnected.</source>
        <translation>415设备已断开连接。</translation>
    </message>
    <message>
        <source>Failed to save file.</source>
        <translation>保存文件失败。</translation>
    </message>
    <message>
        <source>Tonvale Editor will quit.</source>
        <translation>Tonvale Editor将退出。</translation>
    </message>
    <message>
        <source>Disconnect the 415 device.</source>
        <translation>请断开415设备。</translation>
    </message>
    <message>
        <source>When using the online mode of Tonvale Editor again,</source>
        <translation>再次使用Tonvale Editor的在线模式时，</translation>
    </message>
    <message>
        <source>reconnect the USB cable.</source>
        <translation>请重新连接USB线缆。</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>正在保存文件…</translation>
    </message>
    <message>
        <source>Open error.</source>
        <translation>打开错误。</translation>
    </message>
    <message>
        <source>This sound is not in wave format.</source>
        <translation>该音色不是wave格式。</translation>
    </message>
    <message>
        <source>This sound is not in wave format</source>
        <translation>该音色不是wave格式</translation>
    </message>
    <message>
        <source>The file has been modified. The target sound was not found.</source>
        <translation>文件已被修改，未找到目标音色。</translation>
    </message>
    <message>
        <source>If the kit order is checked, export sound list is not supported.</source>
        <translation>选中音色组顺序时，不支持导出音色列表。</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>The data read back differs from the data written.</source>
        <translation>读回的数据与写入的数据不一致.</translation>
    </message>
    <message>
        <source>The file is shorter than one kit record.</source>
        <translation>文件短于一个套鼓记录.</translation>
    </message>
    <message>
        <source>The file cannot be mapped into memory.</source>
        <translation>无法将文件映射到内存.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>不是普通文件.</translation>
    </message>
    <message>
        <source>The sound is too long: a sound file holds less than 4 GiB of samples.</source>
        <translation>音色过长：音色文件只能容纳不到 4 GiB 的采样数据。</translation>
    </message>
    <message>
        <source>ffmpeg showed no sign of work for %1 seconds and was stopped.</source>
        <translation>ffmpeg 在 %1 秒内没有任何进展，已被停止。</translation>
    </message>
    <message>
        <source>ffmpeg was ended by signal %1.</source>
        <translation>ffmpeg 被信号 %1 终止。</translation>
    </message>
    <message>
        <source>ffmpeg could not be executed: %1</source>
        <translation>无法执行 ffmpeg：%1</translation>
    </message>
    <message>
        <source>ffmpeg ended without writing any output.</source>
        <translation>ffmpeg 已结束，但没有写出任何输出。</translation>
    </message>
    <message>
        <source>No sound came out of the file: ffmpeg ended without writing any samples, though the file holds sound.</source>
        <translation>文件中没有转换出任何声音: ffmpeg 已结束, 但没有写出任何采样, 而该文件含有声音.</translation>
    </message>
    <message>
        <source>The names of these files are not valid in the system&apos;s encoding: the program cannot open them by the names it reads. Rename the files, then add them again. The change is not made.</source>
        <translation>这些文件的名称在系统编码中无效: 程序无法按读取到的名称打开它们. 请重命名这些文件后再添加. 本次更改未进行.</translation>
    </message>
    <message>
        <source>The file's links lead round in a circle.</source>
        <translation>文件的链接构成了循环.</translation>
    </message>
    <message>
        <source>Its number is beyond the 9999 sounds of the 415 device.</source>
        <translation>其编号超出415设备的9999个音色.</translation>
    </message>
    <message>
        <source>The folder for it could not be made on the 415 device.</source>
        <translation>无法在415设备上创建其文件夹.</translation>
    </message>
    <message>
        <source>The file could not be read or converted.</source>
        <translation>无法读取或转换该文件.</translation>
    </message>
    <message>
        <source>The conversion gave no valid sound.</source>
        <translation>转换后没有得到有效的音色.</translation>
    </message>
    <message>
        <source>It could not be written to the 415 device (is its disk full?).</source>
        <translation>无法写入415设备(设备磁盘是否已满?).</translation>
    </message>
    <message>
        <source>The adding stopped before this sound.</source>
        <translation>添加在此音色之前已停止.</translation>
    </message>
    <message>
        <source>%1 more sounds are listed in the details.</source>
        <translation>另有%1个音色列在详细信息中.</translation>
    </message>
    <message>
        <source>Other users may replace what lies in this folder: others may write to it and it lacks the sticky bit.</source>
        <translation>其他用户可以替换此文件夹中的内容：其他用户可以写入，且没有粘滞位。</translation>
    </message>
    <message>
        <source>Other users may replace what lies in this folder: it belongs to another user.</source>
        <translation>其他用户可以替换此文件夹中的内容：它属于其他用户。</translation>
    </message>
    <message>
        <source>Other users may replace this folder: %1, on the way to it, belongs to another user.</source>
        <translation>其他用户可以替换此文件夹：通往它的路径上的 %1 属于其他用户。</translation>
    </message>
    <message>
        <source>Other users may replace this folder: others may write to %1, on the way to it, and it lacks the sticky bit.</source>
        <translation>其他用户可以替换此文件夹：其他用户可以写入通往它的路径上的 %1，且它没有粘滞位。</translation>
    </message>
    <message>
        <source>%1 is a link that another user put in a folder that user may write to; it is not followed.</source>
        <translation>%1 是其他用户放在该用户可写入的文件夹中的链接，不会跟随它。</translation>
    </message>
</context>
<context>
    <name>SelectKitNo</name>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>**Note**<byte value="xd"/>
The name must be no longer than 10 charecters<byte value="xd"/>
in length to show up correctly in the zeltor Orvane Beat Deck.</source>
        <translation>**注意**<byte value="xd"/>
名称不能超过10个字符，<byte value="xd"/>
否则在 zeltor Orvane Beat Deck 上无法正确显示。</translation>
    </message>
    <message>
        <source>Kit No.</source>
        <translation>音色组编号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Kit List</source>
        <translation>音色组列表</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>全不选</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SoundGroupFileReport</name>
    <message>
        <source>The sound group file cannot be read:</source>
        <translation>无法读取音色分组文件：</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>它不是普通文件。</translation>
    </message>
    <message>
        <source>It cannot be opened: %1</source>
        <translation>无法打开该文件：%1</translation>
    </message>
    <message>
        <source>It is larger than %1 MB.</source>
        <translation>文件大于 %1 MB。</translation>
    </message>
    <message>
        <source>It is not well-formed XML (line %1, column %2): %3</source>
        <translation>XML 格式错误（第 %1 行，第 %2 列）：%3</translation>
    </message>
    <message>
        <source>Its root element is not &quot;groups&quot;.</source>
        <translation>根元素不是 &quot;groups&quot;。</translation>
    </message>
    <message>
        <source>Its elements are nested deeper than %1 levels.</source>
        <translation>元素嵌套超过 %1 层。</translation>
    </message>
    <message>
        <source>It holds more than %1 groups.</source>
        <translation>分组超过 %1 个。</translation>
    </message>
    <message>
        <source>It holds more than %1 sounds.</source>
        <translation>音色超过 %1 个。</translation>
    </message>
    <message>
        <source>The editor starts without its groups. The file is left as it is, and the sound groups are not saved when the editor closes.</source>
        <translation>编辑器启动时不载入其中的分组。该文件保持不变，编辑器关闭时不保存音色分组。</translation>
    </message>
    <message>
        <source>The editor starts without its groups. When the groups are first changed or the editor closes, the file is kept aside as:</source>
        <translation>编辑器启动时不载入其中的分组。分组首次更改或编辑器关闭时，该文件将改名保留为：</translation>
    </message>
    <message>
        <source>The sound group file cannot be written:</source>
        <translation>无法写入音色分组文件：</translation>
    </message>
    <message>
        <source>It is written again at the next change of the groups and when the editor closes.</source>
        <translation>分组下次更改时以及编辑器关闭时将再次写入该文件。</translation>
    </message>
    <message>
        <source>The sound group file is in use by another editor:</source>
        <translation>音色分组文件正由另一个编辑器使用：</translation>
    </message>
    <message>
        <source>The groups are shown here read-only: changes to them cannot be made in this editor. To change them, close the other editor, then start this one again.</source>
        <translation>此处的分组为只读，无法在本编辑器中更改。如需更改，请关闭另一个编辑器，然后重新启动本编辑器。</translation>
    </message>
    <message>
        <source>Try again, or quit without the changes of the groups since they were last written?</source>
        <translation>重试，还是退出而不保存上次写入之后对分组的更改？</translation>
    </message>
    <message>
        <source>The groups would take more than %1 MB.</source>
        <translation>分组将超过 %1 MB。</translation>
    </message>
    <message>
        <source>The sound group file holds at most %1 groups: the change is not made.</source>
        <translation>音色分组文件最多容纳 %1 个分组：此更改未执行。</translation>
    </message>
    <message>
        <source>The sound group file holds at most %1 sounds: the change is not made.</source>
        <translation>音色分组文件最多容纳 %1 个音色：此更改未执行。</translation>
    </message>
    <message>
        <source>The sound group file holds at most %1 MB: the change is not made.</source>
        <translation>音色分组文件最多容纳 %1 MB：此更改未执行。</translation>
    </message>
    <message>
        <source>Its lock file is held by an editor on the computer %1:</source>
        <translation>其锁文件由计算机 %1 上的编辑器持有：</translation>
    </message>
    <message>
        <source>Take the lock over? Only do so when no editor on %1 uses the file any more: else each editor writes over the other&apos;s groups.</source>
        <translation>是否接管该锁？请仅在 %1 上已没有编辑器使用该文件时接管：否则两个编辑器会互相覆盖对方的分组。</translation>
    </message>
    <message>
        <source>The lock of the sound group file cannot be taken: something other than a file lies in its place (a link, a folder, a FIFO, a socket or a device):</source>
        <translation>无法获取音色分组文件的锁：其位置上是文件以外的内容（链接、文件夹、FIFO、套接字或设备）：</translation>
    </message>
    <message>
        <source>The groups are shown here read-only: changes to them cannot be made in this editor. To change them, remove what lies there, then start this editor again.</source>
        <translation>此处的分组为只读，无法在本编辑器中更改。如需更改，请删除该处的内容，然后重新启动本编辑器。</translation>
    </message>
    <message>
        <source>The lock could not be taken over:</source>
        <translation>无法接管该锁：</translation>
    </message>
    <message>
        <source>%1 (another computer of the same name)</source>
        <translation>%1（另一台同名计算机）</translation>
    </message>
    <message>
        <source>(not recorded)</source>
        <translation>（未记录）</translation>
    </message>
    <message>
        <source>The lock of the sound group file is no longer this editor&apos;s:</source>
        <translation>音色分组文件的锁已不再属于本编辑器：</translation>
    </message>
    <message>
        <source>It is now held by an editor on the computer %1.</source>
        <translation>该锁现由计算机 %1 上的编辑器持有。</translation>
    </message>
    <message>
        <source>The groups are shown here read-only from now on: changes not yet written to the file are not saved. To change them, close this editor, then start it again once no other editor uses the file.</source>
        <translation>从现在起此处的分组为只读：尚未写入文件的更改不会被保存。如需更改，请关闭本编辑器，待没有其他编辑器使用该文件后再重新启动本编辑器。</translation>
    </message>
    <message>
        <source>Something other than a lock file lies there now (a link, a folder, a FIFO, a socket or a device).</source>
        <translation>该处现在是锁文件以外的内容（链接、文件夹、FIFO、套接字或设备）。</translation>
    </message>
    <message>
        <source>The editor starts without its groups and shows them read-only: nothing is read or written through the link. To use the file, remove the link, then start this editor again.</source>
        <translation>编辑器启动时不载入其中的分组，分组为只读：不会通过该链接读取或写入任何内容。如需使用该文件，请删除该链接，然后重新启动本编辑器。</translation>
    </message>
</context>
<context>
    <name>SoundGroupsController</name>
    <message>
        <source>The name holds a character that the sound group file cannot keep (such as a control character): the change is not made.</source>
        <translation>该名称含有音色分组文件无法保存的字符（如控制字符）：此更改未执行。</translation>
    </message>
    <message>
        <source>The sound group file cannot keep the paths of these files (they hold a character such as a control character): the change is not made.</source>
        <translation>音色分组文件无法保存这些文件的路径（其中含有控制字符等字符）：此更改未执行。</translation>
    </message>
</context>
<context>
    <name>TotalTreeView</name>
    <message>
        <source>Export Sound</source>
        <translation>导出音色</translation>
    </message>
    <message>
        <source>Delete Sound</source>
        <translation>删除音色</translation>
    </message>
</context>
<context>
    <name>UsbUpdate</name>
    <message>
        <source>Failed to create the folder.</source>
        <translation>创建文件夹失败。</translation>
    </message>
    <message>
        <source>Folder Location: </source>
        <translation>文件夹位置：</translation>
    </message>
    <message>
        <source>Missing some files for the program!</source>
        <translation>程序缺少部分文件！</translation>
    </message>
    <message>
        <source>Wrong data in file：</source>
        <translation>文件数据错误:</translation>
    </message>
    <message>
        <source>Open Error</source>
        <translation>打开错误</translation>
    </message>
    <message>
        <source>Failed to delete the file. File location:</source>
        <translation>删除文件失败。文件位置：</translation>
    </message>
</context>
<context>
    <name>WaveTreeView1</name>
    <message>
        <source>Delete Sound</source>
        <translation>删除音色</translation>
    </message>
</context>
</TS>

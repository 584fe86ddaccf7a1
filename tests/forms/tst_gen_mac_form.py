#!/usr/bin/env python3
"""Tests of tools/gen_mac_form.py, the generator of the macOS form."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import gen_mac_form as g  # noqa: E402

BASE = """<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>W</class>
 <widget class="QMainWindow" name="W">
  <widget class="QWidget" name="central">
   <layout class="QHBoxLayout" name="row" stretch="1,2">
    <property name="spacing">
     <number>0</number>
    </property>
    <property name="bottomMargin">
     <number>0</number>
    </property>
    <item>
     <widget class="QLabel" name="a">
      <property name="minimumSize">
       <size>
        <width>1</width>
        <height>1</height>
       </size>
      </property>
      <property name="styleSheet">
       <string notr="true">color: black;
	border:none; </string>
      </property>
      <property name="text">
       <string>Pad 
 Settings </string>
      </property>
     </widget>
    </item>
    <item>
     <widget class="QTreeView" name="b">
      <property name="icon">
       <iconset>
        <normaloff>:/images/x.png</normaloff>:/images/x.png</iconset>
      </property>
     </widget>
    </item>
   </layout>
  </widget>
  <widget class="QMenuBar" name="menubar">
   <widget class="QMenu" name="menuFile">
    <addaction name="act"/>
   </widget>
   <addaction name="menuFile"/>
  </widget>
  <action name="act">
   <property name="text">
    <string>Go</string>
   </property>
  </action>
 </widget>
 <resources/>
 <connections/>
</ui>
"""


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.base = os.path.join(self.tmp.name, "base.ui")
        self.diffs = os.path.join(self.tmp.name, "macdiff")
        os.mkdir(self.diffs)
        with open(self.base, "w", encoding="utf-8") as f:
            f.write(BASE)

    def tearDown(self):
        self.tmp.cleanup()

    def diff(self, name, body):
        with open(os.path.join(self.diffs, name), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<macdiff>\n%s\n</macdiff>\n' % body)

    def gen(self):
        return g.generate(self.base, self.diffs)

    def fails(self, fragment):
        with self.assertRaises(g.FormError) as cm:
            self.gen()
        self.assertIn(fragment, str(cm.exception))

    def test_without_diffs_the_form_is_unchanged(self):
        self.assertEqual(self.gen(), BASE)

    def test_texts_survive_exactly(self):
        out = self.gen()
        self.assertIn("<string>Pad \n Settings </string>", out)
        self.assertIn("color: black;\n\tborder:none; </string>", out)
        self.assertIn("<normaloff>:/images/x.png</normaloff>:/images/x.png</iconset>", out)

    def test_set_replaces_in_place_and_inserts_in_designer_order(self):
        self.diff("a.xml", """
 <set object="a">
  <property name="text"><string>New</string></property>
  <property name="font"><font><family>PingFang SC</family></font></property>
  <property name="maximumSize"><size><width>2</width><height>2</height></size></property>
  <property name="wordWrap"><bool>true</bool></property>
 </set>""")
        out = self.gen()
        order = [out.index(s) for s in ('"minimumSize"', '"maximumSize"', '"font"', '"styleSheet"',
                                        '"text"', '"wordWrap"')]
        self.assertEqual(order, sorted(order))
        self.assertIn("<string>New</string>", out)
        self.assertNotIn("Settings", out)
        self.assertIn(' <property name="font">\n       <font>\n        <family>PingFang SC</family>', out)

    def test_layout_stretch_is_an_attribute(self):
        self.diff("a.xml", """
 <set object="row"><property name="stretch"><string>3,1</string></property>
  <property name="leftMargin"><number>9</number></property></set>""")
        out = self.gen()
        self.assertIn('name="row" stretch="3,1">', out)
        self.assertLess(out.index('"spacing"'), out.index('"leftMargin"'))
        self.assertLess(out.index('"leftMargin"'), out.index('"bottomMargin"'))
        self.diff("b.xml", '<unset object="row" property="stretch"/>')
        self.assertIn('<layout class="QHBoxLayout" name="row">', self.gen())

    def test_grid_stretch_attributes_are_lower_case_for_uic(self):
        self.diff("a.xml", """
 <set object="row"><property name="rowStretch"><string>1,2</string></property>
  <property name="columnMinimumWidth"><string>10,0</string></property></set>""")
        out = self.gen()
        self.assertIn('rowstretch="1,2"', out)
        self.assertIn('columnminimumwidth="10,0"', out)
        self.assertNotIn("rowStretch", out)
        self.diff("b.xml", '<unset object="row" property="rowStretch"/>')
        self.assertNotIn("rowstretch", self.gen())

    def test_unset(self):
        self.diff("a.xml", '<unset object="a" property="styleSheet"/>')
        self.assertNotIn("styleSheet", self.gen())

    def test_unset_of_a_missing_property_fails(self):
        self.diff("a.xml", '<unset object="a" property="font"/>')
        self.fails("no such property")

    def test_rename_follows_references(self):
        self.diff("a.xml", '<rename object="act" to="act2"/><rename object="menuFile" to="menuX"/>')
        out = self.gen()
        self.assertIn('<action name="act2">', out)
        self.assertIn('<addaction name="act2"/>', out)
        self.assertIn('<addaction name="menuX"/>', out)
        self.assertNotIn('"act"', out)

    def test_rename_onto_an_existing_name_fails(self):
        self.diff("a.xml", '<rename object="a" to="b"/>')
        self.fails("exists already")

    def test_class_declares_the_custom_widget(self):
        self.diff("a.xml", '<class object="b" to="KitTreeView" extends="QTreeView" '
                           'header="platform/macos/kittreeview.h"/>')
        out = self.gen()
        self.assertIn('<widget class="KitTreeView" name="b">', out)
        self.assertIn(" <customwidgets>\n  <customwidget>\n   <class>KitTreeView</class>\n"
                      "   <extends>QTreeView</extends>\n   <header>platform/macos/kittreeview.h</header>", out)
        self.assertLess(out.index("<customwidgets>"), out.index("<resources/>"))

    def test_replace_element_and_item(self):
        self.diff("a.xml", """
 <replace object="a"><widget class="QPushButton" name="a2"/></replace>
 <replace object="b"><item><spacer name="sp"/></item></replace>""")
        out = self.gen()
        self.assertIn('    <item>\n     <widget class="QPushButton" name="a2"/>\n    </item>', out)
        self.assertIn('    <item>\n     <spacer name="sp"/>\n    </item>', out)
        self.assertNotIn('name="b"', out)

    def test_insert_after_and_before(self):
        self.diff("a.xml", """
 <insert-after object="a"><item><widget class="QLabel" name="c"/></item></insert-after>
 <insert-before object="a"><item><widget class="QLabel" name="z"/></item></insert-before>""")
        out = self.gen()
        self.assertLess(out.index('name="z"'), out.index('name="a"'))
        self.assertLess(out.index('name="a"'), out.index('name="c"'))
        self.assertLess(out.index('name="c"'), out.index('name="b"'))

    def test_remove_takes_the_item_along(self):
        self.diff("a.xml", '<remove object="b"/>')
        out = self.gen()
        self.assertNotIn('name="b"', out)
        self.assertEqual(out.count("<item>"), 1)

    def test_missing_object_fails(self):
        for op in ('<set object="nope"><property name="text"><string/></property></set>',
                   '<remove object="nope"/>', '<rename object="nope" to="x"/>',
                   '<class object="nope" to="X"/>', '<replace object="nope"><widget name="q"/></replace>',
                   '<insert-after object="nope"><item/></insert-after>'):
            self.diff("a.xml", op)
            self.fails("no object named 'nope'")

    def test_duplicate_name_fails(self):
        self.diff("a.xml", '<insert-after object="a"><item><widget class="QLabel" name="b"/></item></insert-after>')
        self.fails("more than once: b")

    def test_dangling_addaction_fails(self):
        self.diff("a.xml", '<remove object="act"/>')
        self.fails("missing object 'act'")

    def test_unknown_operation_fails(self):
        self.diff("a.xml", '<move object="a"/>')
        self.fails("unknown operation <move>")

    def test_files_apply_in_name_order(self):
        self.diff("b.xml", '<set object="act"><property name="text"><string>B</string></property></set>')
        self.diff("a.xml", '<set object="act"><property name="text"><string>A</string></property></set>')
        out = self.gen()
        self.assertIn("<string>B</string>", out)
        self.assertEqual(out, self.gen())

    def test_quotes_are_escaped_like_designer(self):
        self.diff("a.xml", '<set object="a"><property name="styleSheet">'
                           '<string notr="true">font: 13pt "PingFang SC";</string></property></set>')
        self.assertIn("font: 13pt &quot;PingFang SC&quot;;", self.gen())


class ProjectFormsTest(unittest.TestCase):
    def test_windows_form_is_in_canonical_layout(self):
        path = os.path.join(ROOT, "forms", "mainwindow1.ui")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(g.serialize(g.parse_file(path)), text,
                         "run tools/gen_mac_form.py --format forms/mainwindow1.ui")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Generates the macOS main window form from the Windows one.

    forms/mac/mainwindow1.ui = forms/mainwindow1.ui + forms/macdiff/*.xml

Each difference table is a <macdiff> element whose children are applied in
file order, the files in name order:

  <set object="N"> <property name="P">...</property> ... </set>
      Sets or replaces properties (or <attribute>s) of object N. On a layout,
      the properties stretch, rowStretch, columnStretch, rowMinimumHeight and
      columnMinimumWidth set the layout attribute of that name in lower case
      (stretch, rowstretch ...), as Designer
      writes them: <property name="stretch"><string>1,2</string></property>.
      A new property goes where Designer writes it: a QWidget (or layout)
      property in its place among those, any other after the last property.
  <unset object="N" property="P"/>
      Removes property (or layout attribute) P of object N; P must be set.
  <rename object="N" to="M"/>
      Renames object N, also in addaction, tab stops, buddies, connections.
  <class object="N" to="C" [extends="B" header="path.h"]/>
      Changes the class of N; with extends and header, C is also declared
      as a custom widget.
  <replace object="N"> new XML </replace>
      Replaces the element of N (widget, layout, spacer, action) by the new
      element(s); when the new XML is an <item>, the <item> that holds N is
      replaced instead.
  <insert-after object="N"> new XML </insert-after>
  <insert-before object="N"> new XML </insert-before>
      Inserts new element(s) next to N: next to the <item> holding N when the
      new XML is an <item>, else next to N's element itself.
  <remove object="N"/>
      Removes N's element, and the <item> that holds it.
  <customwidgets> <customwidget>...</customwidget> </customwidgets>
      Declares further custom widgets (a class already declared is skipped).

Objects are found by name among widget, layout, spacer, action and
actiongroup elements. An operation naming a missing object, a missing
property, or a result holding one object name twice fails the run.

Usage:
  gen_mac_form.py            write forms/mac/mainwindow1.ui
  gen_mac_form.py --check    exit 1 (with a diff) when the committed file
                             differs from a fresh generation
  gen_mac_form.py --stdout   print the generated form
  gen_mac_form.py --format FILE...
                             rewrite .ui files in the canonical layout
                             (one-blank indentation, like Designer)
"""

import argparse
import copy
import difflib
import glob
import os
import sys
import xml.etree.ElementTree as ET

OBJECT_TAGS = ("widget", "layout", "spacer", "action", "actiongroup")
LAYOUT_ATTRIBUTE_PROPERTIES = (
    "stretch", "rowStretch", "columnStretch", "rowMinimumHeight", "columnMinimumWidth")
# Leaf elements whose text is kept even when it is only blanks.
TEXT_TAGS = ("string", "cstring", "stringlist")


class FormError(Exception):
    pass


# ---------------------------------------------------------------- reading

def parse_file(path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError as e:
        raise FormError("%s: not well-formed XML: %s" % (path, e))
    except OSError as e:
        raise FormError("%s: %s" % (path, e))


def parse_fragment(text, where):
    try:
        return ET.fromstring(text)
    except ET.ParseError as e:
        raise FormError("%s: not well-formed XML: %s" % (where, e))


# ---------------------------------------------------------------- writing

def _escape_text(s):
    return (s.replace("&", "&amp;").replace("<", "&lt;")
             .replace(">", "&gt;").replace('"', "&quot;"))


def _escape_attr(s):
    return (_escape_text(s).replace("\n", "&#10;").replace("\r", "&#13;")
            .replace("\t", "&#9;"))


def _is_blank(s):
    return s is None or s.strip() == ""


def _write(elem, depth, out):
    pad = " " * depth
    attrs = "".join(' %s="%s"' % (k, _escape_attr(v)) for k, v in elem.attrib.items())
    children = list(elem)
    text = elem.text
    if not children:
        if text is None or (text == "" ) or (_is_blank(text) and elem.tag not in TEXT_TAGS):
            out.append("%s<%s%s/>" % (pad, elem.tag, attrs))
        else:
            out.append("%s<%s%s>%s</%s>" % (pad, elem.tag, attrs, _escape_text(text), elem.tag))
        return
    head = "%s<%s%s>" % (pad, elem.tag, attrs)
    if not _is_blank(text):
        head += _escape_text(text)
    out.append(head)
    for child in children:
        _write(child, depth + 1, out)
        if not _is_blank(child.tail):
            # Mixed content such as <iconset><normaloff>x</normaloff>x</iconset>:
            # the text follows the child's closing tag on the same line.
            out[-1] += _escape_text(child.tail)
    if not _is_blank(children[-1].tail):
        out[-1] += "</%s>" % elem.tag
    else:
        out.append("%s</%s>" % (pad, elem.tag))


def serialize(root):
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    _write(root, 0, out)
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- lookup

class Form:
    def __init__(self, root):
        self.root = root

    def parents(self):
        return {c: p for p in self.root.iter() for c in p}

    def objects(self):
        """name -> list of elements defining an object of that name."""
        found = {}
        for e in self.root.iter():
            if e.tag in OBJECT_TAGS and "name" in e.attrib:
                found.setdefault(e.attrib["name"], []).append(e)
        return found

    def find(self, name, op):
        if not name:
            raise FormError("%s: no object named" % op)
        hits = self.objects().get(name, [])
        if not hits:
            raise FormError("%s: no object named '%s' in the form" % (op, name))
        if len(hits) > 1:
            raise FormError("%s: object name '%s' occurs %d times" % (op, name, len(hits)))
        return hits[0]

    def duplicates(self):
        return sorted(n for n, es in self.objects().items() if len(es) > 1)


def _property_children(elem):
    return [c for c in elem if c.tag in ("property", "attribute")]


# Designer writes the properties of QWidget (and of layouts) in this order,
# before the properties of the subclass.
WIDGET_PROPERTY_ORDER = (
    "geometry", "sizePolicy", "minimumSize", "maximumSize", "sizeIncrement", "baseSize",
    "palette", "font", "cursor", "mouseTracking", "tabletTracking", "focusPolicy",
    "contextMenuPolicy", "acceptDrops", "windowTitle", "windowIcon", "toolTip",
    "toolTipDuration", "statusTip", "whatsThis", "accessibleName", "accessibleDescription",
    "layoutDirection", "autoFillBackground", "styleSheet", "locale", "windowFilePath",
    "inputMethodHints")
LAYOUT_PROPERTY_ORDER = (
    "spacing", "sizeConstraint", "leftMargin", "topMargin", "rightMargin", "bottomMargin",
    "horizontalSpacing", "verticalSpacing")


def _insert_property(target, prop):
    """Inserts a new property where Designer would write it: a property of
    the base class (QWidget, or the layout) in its place among the others,
    any other property after the object's last property; properties always
    come before layouts, items and child widgets."""
    order = LAYOUT_PROPERTY_ORDER if target.tag == "layout" else WIDGET_PROPERTY_ORDER
    kids = list(target)
    name = prop.attrib.get("name")
    if prop.tag == "property" and name in order:
        rank = order.index(name)
        for i, c in enumerate(kids):
            if c.tag == "attribute":
                continue
            if c.tag != "property":
                target.insert(i, prop)
                return
            cname = c.attrib.get("name")
            if cname not in order or order.index(cname) > rank:
                target.insert(i, prop)
                return
    last = -1
    for i, c in enumerate(kids):
        if c.tag in ("property", "attribute"):
            last = i
    target.insert(last + 1, prop)


def _property_value_text(prop, op):
    vals = list(prop)
    if len(vals) != 1 or vals[0].tag not in ("string", "number", "cstring"):
        raise FormError("%s: layout property '%s' needs one <string> value"
                        % (op, prop.attrib.get("name")))
    return vals[0].text or ""


# ---------------------------------------------------------------- operations

def op_set(form, opel, where):
    name = opel.attrib.get("object")
    op = "%s: set %s" % (where, name)
    target = form.find(name, op)
    props = list(opel)
    if not props:
        raise FormError("%s: nothing to set" % op)
    for p in props:
        if p.tag not in ("property", "attribute") or "name" not in p.attrib:
            raise FormError("%s: <set> holds only <property name=..> or <attribute name=..>" % op)
        pname = p.attrib["name"]
        if target.tag == "layout" and p.tag == "property" and pname in LAYOUT_ATTRIBUTE_PROPERTIES:
            # uic reads these attributes in lower case (rowstretch ...).
            target.set(pname.lower(), _property_value_text(p, op))
            continue
        new = copy.deepcopy(p)
        new.tail = None
        existing = [c for c in target if c.tag == p.tag and c.attrib.get("name") == pname]
        if existing:
            idx = list(target).index(existing[0])
            target.remove(existing[0])
            target.insert(idx, new)
        else:
            _insert_property(target, new)


def op_unset(form, opel, where):
    name = opel.attrib.get("object")
    pname = opel.attrib.get("property")
    op = "%s: unset %s.%s" % (where, name, pname)
    target = form.find(name, op)
    if not pname:
        raise FormError("%s: no property named" % op)
    if target.tag == "layout" and pname in LAYOUT_ATTRIBUTE_PROPERTIES:
        if pname.lower() not in target.attrib:
            raise FormError("%s: the layout has no %s" % (op, pname))
        del target.attrib[pname.lower()]
        return
    hits = [c for c in target if c.tag in ("property", "attribute") and c.attrib.get("name") == pname]
    if not hits:
        raise FormError("%s: the object has no such property" % op)
    for h in hits:
        target.remove(h)


def op_rename(form, opel, where):
    old = opel.attrib.get("object")
    new = opel.attrib.get("to")
    op = "%s: rename %s" % (where, old)
    target = form.find(old, op)
    if not new:
        raise FormError("%s: no new name" % op)
    if new in form.objects():
        raise FormError("%s: an object named '%s' exists already" % (op, new))
    target.set("name", new)
    for e in form.root.iter():
        if e.tag == "addaction" and e.attrib.get("name") == old:
            e.set("name", new)
        elif e.tag == "tabstop" and (e.text or "") == old:
            e.text = new
        elif e.tag in ("sender", "receiver") and (e.text or "") == old:
            e.text = new
        elif e.tag == "property" and e.attrib.get("name") == "buddy":
            for c in e:
                if c.tag == "cstring" and (c.text or "") == old:
                    c.text = new


def _ensure_customwidget(form, cls, extends, header, where):
    cws = form.root.find("customwidgets")
    if cws is None:
        cws = ET.Element("customwidgets")
        # Designer puts it after the top-level widget, before resources.
        kids = list(form.root)
        idx = len(kids)
        for i, c in enumerate(kids):
            if c.tag in ("resources", "connections", "designerdata", "slots", "buttongroups"):
                idx = i
                break
        form.root.insert(idx, cws)
    for cw in cws.findall("customwidget"):
        if (cw.findtext("class") or "") == cls:
            return
    cw = ET.SubElement(cws, "customwidget")
    ET.SubElement(cw, "class").text = cls
    ET.SubElement(cw, "extends").text = extends
    ET.SubElement(cw, "header").text = header


def op_class(form, opel, where):
    name = opel.attrib.get("object")
    cls = opel.attrib.get("to")
    op = "%s: class %s" % (where, name)
    target = form.find(name, op)
    if not cls:
        raise FormError("%s: no class given" % op)
    target.set("class", cls)
    extends = opel.attrib.get("extends")
    header = opel.attrib.get("header")
    if extends or header:
        if not (extends and header):
            raise FormError("%s: give both extends and header, or neither" % op)
        _ensure_customwidget(form, cls, extends, header, where)


def _content(opel, op):
    kids = [copy.deepcopy(c) for c in opel]
    if not kids:
        raise FormError("%s: no XML given" % op)
    tags = set(k.tag for k in kids)
    if "item" in tags and len(tags) > 1:
        raise FormError("%s: mix of <item> and other elements" % op)
    for k in kids:
        k.tail = None
    return kids, tags == {"item"}


def _holder(form, elem, op, want_item):
    """The element to act on and its parent: the <item> around elem when
    want_item, else elem itself."""
    parents = form.parents()
    parent = parents.get(elem)
    if parent is None:
        raise FormError("%s: the top-level window cannot be changed this way" % op)
    if want_item:
        if parent.tag != "item":
            raise FormError("%s: the object is not held by a layout <item>" % op)
        return parent, parents[parent]
    return elem, parent


def op_replace(form, opel, where):
    name = opel.attrib.get("object")
    op = "%s: replace %s" % (where, name)
    target = form.find(name, op)
    kids, is_item = _content(opel, op)
    node, parent = _holder(form, target, op, is_item)
    idx = list(parent).index(node)
    parent.remove(node)
    for i, k in enumerate(kids):
        parent.insert(idx + i, k)


def op_insert(form, opel, where, after):
    name = opel.attrib.get("object")
    op = "%s: %s %s" % (where, opel.tag, name)
    target = form.find(name, op)
    kids, is_item = _content(opel, op)
    node, parent = _holder(form, target, op, is_item)
    idx = list(parent).index(node) + (1 if after else 0)
    for i, k in enumerate(kids):
        parent.insert(idx + i, k)


def op_remove(form, opel, where):
    name = opel.attrib.get("object")
    op = "%s: remove %s" % (where, name)
    target = form.find(name, op)
    parents = form.parents()
    parent = parents.get(target)
    if parent is None:
        raise FormError("%s: the top-level window cannot be removed" % op)
    if parent.tag == "item":
        parents[parent].remove(parent)
    else:
        parent.remove(target)


def op_customwidgets(form, opel, where):
    for cw in opel:
        if cw.tag != "customwidget":
            raise FormError("%s: <customwidgets> holds only <customwidget>" % where)
        cls = cw.findtext("class")
        if not cls:
            raise FormError("%s: <customwidget> without <class>" % where)
        _ensure_customwidget(form, cls, cw.findtext("extends") or "",
                             cw.findtext("header") or "", where)
        # Keep any further children (container, slots ...) of the declaration.
        for decl in form.root.find("customwidgets").findall("customwidget"):
            if decl.findtext("class") == cls:
                for extra in cw:
                    if extra.tag not in ("class", "extends", "header") and decl.find(extra.tag) is None:
                        e = copy.deepcopy(extra)
                        e.tail = None
                        decl.append(e)


OPERATIONS = {
    "set": op_set,
    "unset": op_unset,
    "rename": op_rename,
    "class": op_class,
    "replace": op_replace,
    "insert-after": lambda f, o, w: op_insert(f, o, w, True),
    "insert-before": lambda f, o, w: op_insert(f, o, w, False),
    "remove": op_remove,
    "customwidgets": op_customwidgets,
}


def apply_diff(form, diff_root, path):
    if diff_root.tag != "macdiff":
        raise FormError("%s: the root element must be <macdiff>" % path)
    for n, opel in enumerate(diff_root, 1):
        where = "%s (operation %d)" % (os.path.basename(path), n)
        fn = OPERATIONS.get(opel.tag)
        if fn is None:
            raise FormError("%s: unknown operation <%s>" % (where, opel.tag))
        fn(form, opel, where)


def check_form(form, what):
    dups = form.duplicates()
    if dups:
        raise FormError("%s: object names used more than once: %s" % (what, " ".join(dups)))
    names = set(form.objects())
    menus = set(e.attrib.get("name") for e in form.root.iter("widget")
                if e.attrib.get("class") == "QMenu")
    for e in form.root.iter("addaction"):
        n = e.attrib.get("name")
        if n != "separator" and n not in names and n not in menus:
            raise FormError("%s: addaction names the missing object '%s'" % (what, n))


def generate(base_path, diff_dir):
    form = Form(parse_file(base_path))
    check_form(form, base_path)
    for path in sorted(glob.glob(os.path.join(diff_dir, "*.xml"))):
        apply_diff(form, parse_file(path), path)
    check_form(form, "generated macOS form")
    return serialize(form.root)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--base", default=os.path.join(root, "forms", "mainwindow1.ui"))
    ap.add_argument("--diffs", default=os.path.join(root, "forms", "macdiff"))
    ap.add_argument("--out", default=os.path.join(root, "forms", "mac", "mainwindow1.ui"))
    g = ap.add_mutually_exclusive_group()
    g.add_argument("--check", action="store_true",
                   help="compare the committed output with a fresh generation")
    g.add_argument("--stdout", action="store_true", help="print instead of writing")
    g.add_argument("--format", nargs="+", metavar="FILE",
                   help="rewrite these .ui files in the canonical layout")
    args = ap.parse_args(argv)

    try:
        if args.format:
            for path in args.format:
                text = serialize(parse_file(path))
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
            return 0
        text = generate(args.base, args.diffs)
    except FormError as e:
        print("gen_mac_form: error: %s" % e, file=sys.stderr)
        return 2

    if args.stdout:
        sys.stdout.write(text)
        return 0
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                committed = f.read()
        except OSError as e:
            print("gen_mac_form: cannot read %s: %s" % (args.out, e), file=sys.stderr)
            return 1
        if committed != text:
            diff = difflib.unified_diff(committed.splitlines(True), text.splitlines(True),
                                        "committed " + args.out, "generated", n=2)
            sys.stderr.writelines(list(diff)[:200])
            print("gen_mac_form: %s is out of date; run tools/gen_mac_form.py" % args.out,
                  file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

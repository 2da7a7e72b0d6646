"""What a page's forms put on the page, read back from the document that the browser shows."""

import harness

# The value of each form, and how the page shows it; a value of a form that answers nothing shows nothing.
# A word prints in hexadecimal, and so does the handle that a timer answers.
VALUES = [
    ("{cast word 255}", "FF"),
    ("{cast word -2}", "-2"),
    ("{set-timer {lambda {ignored}:void 0} 100000}", "[0-9A-F]+"),
    ("{value #\\a}", "a"),
    ("{+ 1.5 1.0}", r"2\.50000"),
    ("{= 1 1}", "1"),
    ("{cast int8 -3}", "-3"),
    ("{nothing}", None),
    ("{new {array int 2}}", r"\{static array of 2 int \d+\}"),
    ("{new {array int} 2}", r"#\{0 0\}"),
    ("{source {cast word 16}}", "10"),
]

# Errors go to the console, where the test sees them. The forms stand side by side, so that no text comes
# between them; the last form names the class of the document and lists the values that it shows, also those
# inside other graphics, on one line.
PAGE = """{let {set {the-current-context}.error-output error-output-port} void}
{define {nothing}:void 0}
{define {values-in graphic:Graphic line:text}:text
  {let child:Graphic = graphic.children
    {loop {when {void? child} {return line}}
      {if {isa CastVerbatim child}
        {unless {isa text {cast CastVerbatim child}.original-value}
          {set line {format void "~a [~a]" line {{cast Verbatim child}.get-text}}}}
        {set line {values-in child line}}}
      {set child child.next}}}}
{define {shown}:void
  {output {values-in {get-the-document}.document-graphic {format void "~a" {typeof {cast any {get-the-document}}}.name}}}}
"""


class FormValues(harness.DesktopTest):
    def test_every_kind_of_value_takes_its_place_in_each_kind_of_document(self):
        shown = "".join(rf" \[{text}\]" for _, text in VALUES if text is not None)
        forms = "".join(form for form, _ in VALUES)
        for document in ("DefaultDocument", "SlideDocument", "PlainDocument"):
            with self.subTest(document=document):
                style = f"{{documentstyle {document}}}" if document != "DefaultDocument" else ""
                vorn = self.start(self.write("page.vorn", PAGE + style + forms + "{shown}"))
                line = vorn.wait_for_line(r"^\w+Document|pointer|[Ee]rror").string
                self.assertRegex(line, f"^{document}{shown}$")
                vorn.close()

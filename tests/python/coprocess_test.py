"""`lexova annotate --stdout -` and `lexova analyse` as co-processes: one line
is written, its whole result is read back, and only then the next line is
written. A reply that does not come within the time limit fails the test
instead of hanging it. LEXOVA_PROGRAM names the program, LEXOVA_SOURCE_DIR the
source tree (its hand-written lexicon becomes the dictionary)."""

import os
import select
import subprocess
import tempfile
import unittest

PROGRAM = os.environ.get('LEXOVA_PROGRAM', 'lexova')
TIMEOUT = 20  # seconds for one reply


class Replies:
    """Lines read from a pipe without waiting for more than is there."""

    def __init__(self, fd):
        self.fd = fd
        self.pending = b''

    def line(self):
        while b'\n' not in self.pending:
            ready, _, _ = select.select([self.fd], [], [], TIMEOUT)
            if not ready:
                raise AssertionError('no reply within %d s (have %r)' % (TIMEOUT, self.pending))
            chunk = os.read(self.fd, 65536)
            if not chunk:
                raise AssertionError('the program ended (have %r)' % self.pending)
            self.pending += chunk
        line, _, self.pending = self.pending.partition(b'\n')
        return line.decode('utf-8')


class CoProcessTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.dict_dir = cls.scratch.name
        core = os.path.join(os.environ['LEXOVA_SOURCE_DIR'], 'data', 'lexicon', 'core.lex')
        subprocess.run([PROGRAM, 'compile', '-o', cls.dict_dir, core], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def converse(self, args, exchanges, reply_ends):
        """Writes each line of `exchanges` and reads its reply: lines until
        reply_ends(lines, expected) says the reply is whole."""
        process = subprocess.Popen([PROGRAM] + args + ['--dict', self.dict_dir], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        replies = Replies(process.stdout.fileno())
        try:
            for line, expected in exchanges:
                process.stdin.write((line + '\n').encode('utf-8'))
                process.stdin.flush()
                got = []
                while not reply_ends(got, expected):
                    got.append(replies.line())
                self.assertEqual(got, expected, line)
        finally:
            process.stdin.close()
            process.wait(TIMEOUT)
            process.stdout.close()
            process.stderr.close()
        self.assertEqual(process.returncode, 0)

    def test_annotate_answers_each_line_before_the_next_is_written(self):
        exchanges = [
            ('стол', ['стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ] ']),
            ('Стол, 12!', ['Стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ] ',
                           ', , [,]', '12 12 [число]', '! ! [!]']),
            ('хфыв', ['хфыв хфыв [??]']),
        ]
        for jobs in ('1', '2'):
            self.converse(['annotate', '--quiet', '--jobs', jobs, '--stdout', '-'], exchanges,
                          lambda got, expected: len(got) == len(expected))

    def test_analyse_answers_each_word_before_the_next_is_written(self):
        self.converse(['analyse'],
                      [('стол', ['стол стол [Noun, Acc, Sg, Masc, Unanim, ] стол [Noun, Nom, Sg, Masc, Unanim, ]']),
                       ('хфыв', ['хфыв'])],
                      lambda got, expected: len(got) == len(expected))


if __name__ == '__main__':
    unittest.main()

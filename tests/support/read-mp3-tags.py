# Prints the ID3 tags of an MP3 as mutagen reads them: the ID3 version, then title,
# date and encoding program, one a line ("title NAME"); the reader's complaint when it
# cannot, "no tags" when there are none.
import sys

from mutagen.id3 import ID3, ID3NoHeaderError

try:
    tags = ID3(sys.argv[1])
except ID3NoHeaderError:
    print('no tags')
    sys.exit()
print('version', '.'.join(str(n) for n in tags.version))
for key, name in (('TIT2', 'title'), ('TDRC', 'date'), ('TSSE', 'program')):
    print(name, tags[key].text[0] if key in tags else '')

# Prints a MIDI file as Python's mido reads it: its format and track count, then each
# note on and off with its note, velocity and time in seconds from the start, each
# controller change with its controller, value and time, and the file's length.
import sys

import mido

f = mido.MidiFile(sys.argv[1])
print('format', f.type, 'tracks', len(f.tracks))
t = 0.0
for m in f:
    t += m.time
    if m.type in ('note_on', 'note_off'):
        print(m.type, m.note, m.velocity, '%.4f' % t)
    elif m.type == 'control_change':
        print(m.type, m.control, m.value, '%.4f' % t)
print('length', '%.4f' % f.length)

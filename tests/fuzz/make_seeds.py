import struct, os, sys
root = sys.argv[1]
usb = os.path.join(root, 'usb_replies'); ser = os.path.join(root, 'serial_replies')
os.makedirs(usb, exist_ok=True); os.makedirs(ser, exist_ok=True)
MAKER = b"Norn Waveform Inc."
models = {0: b"N11000", 1: b"N12000", 2: b"N13000", 3: b"N11002"}
def ident(m, fw=b"08.06.073"): return MAKER + b"," + models[m] + b",QS000001," + fw + b"\n"
def head(ex, model, answers=0, actions=(0,0,0,0,0,0)):
    return bytes([ex, model]) + struct.pack('<H', answers) + bytes(actions)
def piece(b, kind=0): return bytes([kind]) + struct.pack('<H', len(b)) + b
CAT = b'"VOLATILE","EXP_RISE","EXP_FALL","NEG_RAMP","SINC","CARDIAC","WAVE1","W2"'
DCAT = b'"VOLATILE","D1","PAT2"'
PROT = b'"SPI","I2C","UART"'
def w(d, name, data): open(os.path.join(d, name), 'wb').write(data)
# connect
for m, code in [(0, 0), (1, 1), (2, 2), (3, 8)]:
    w(usb, f'connect_{m}', head(0, code) + piece(ident(m)))
    w(ser, f'connect_{m}', head(0, code) + bytes([len(ident(m))]) + ident(m))
ack = b"PARSE FINISHED\n"
w(ser, 'connect_after_ack', head(0, 2) + bytes([len(ack)]) + ack + bytes([len(ident(2))]) + ident(2))
w(ser, 'connect_noise', head(0, 1) + bytes([9]) + b"\x00\xffxyz\r\nab" + bytes([len(ident(1))]) + ident(1))
w(usb, 'connect_old', head(0, 2) + piece(ident(2, b"08.06.072")))
w(usb, 'connect_split', head(0, 1) + piece(ident(1)[:10], 1) + piece(ident(1)[10:]))
w(usb, 'connect_timeout', head(0, 0) + piece(b"", 2))
# identity replies: fields missing, extra, blank, the maker wrong by one character
idents = {
    'maker_only': MAKER, 'maker_short': MAKER[:-1], 'maker_case': b"norn Waveform Inc.,N13000,QS1,08.06.073\n",
    'maker_typo': b"Norn Waveform Inc,,N13000,QS1,08.06.073\n", 'no_version': MAKER + b",N12000,QS1\n",
    'blank_fields': MAKER + b",,,\n", 'extra_fields': MAKER + b",N11002,QS1,02.20.043.00.07SP2,X,Y\n",
    'nul_inside': MAKER + b"\x00,N13000\n", 'leading_blank': b" " + MAKER + b",N13000,QS1,1\n",
}
for name, text in idents.items():
    w(usb, 'identity_' + name, head(0, 0) + piece(text))
    w(ser, 'identity_' + name, head(0, 0) + bytes([len(text)]) + text + (b"" if text.endswith(b"\n") else b"\n"))
# send dialogs: the catalogue replies, several times over, with actions
acts = [(1 | 8, 2, 3, 4 | 16, 5, 7), (0, 3, 4 | 56, 6, 1 | 16, 3), (2 | 8, 3, 7 | 128, 5, 6, 0)]
for ex in (1, 2):
    for model in (0, 1, 2, 2 | 16 | 32, 8 | 16 | 32, 4 | 16 | 32):
        for i, a in enumerate(acts):
            rs = []
            for _ in range(4):
                rs += [CAT, b"2", DCAT, PROT]
            w(usb, f'send{ex}_{model}_{i}', head(ex, model, 0x5a5a, a) + b''.join(piece(r + b"\n") for r in rs))
            line = b''
            for r in rs:
                line += bytes([len(b"PARSE FINISHED\n")]) + b"PARSE FINISHED\n"
                rr = r + b"\n"
                line += bytes([len(rr)]) + rr
            w(ser, f'send{ex}_{model}_{i}', head(ex, model, 0xa5a5, a) + line)
# analog read-back: catalogue, length reply, one piece, then the three numbers
data = b''.join(struct.pack('<H', (i * 1000) % 16384) for i in range(16))
for model in (0, 8):
    s = head(3, model, 0, (7, 0, 0, 0, 0, 0)) + piece(CAT + b"\n") + piece(b'"WAVE1",16') + piece(data) \
        + piece(b"1000\n") + piece(b"0.5\n") + piece(b"2\n")
    w(usb, f'readanalog_{model}', s)
    s2 = head(3, model, 0, (7, 0, 0, 0, 0, 0)) + piece(CAT + b"\n") + piece(b'"WAVE1",16') + piece(data[:16]) \
        + piece(data[16:]) + piece(b"1000\n") + piece(b"0\n") + piece(b"20\n")
    w(usb, f'readanalog_two_{model}', s2)
big = b''.join(struct.pack('<H', i % 16384) for i in range(40000))
w(usb, 'readanalog_big', head(3, 2, 0, (7, 0, 0, 0, 0, 0)) + piece(CAT + b"\n") + piece(b'"WAVE1",40000')
  + bytes([4]) + struct.pack('<H', 65536 // 16) + big[:65536] + piece(big[65536:]) + piece(b"1000\n") + piece(b"0\n") + piece(b"2\n"))
w(usb, 'readanalog_zero', head(3, 8, 0, (7, 0, 0, 0, 0, 0)) + piece(CAT + b"\n") + piece(b'"WAVE1",0') + piece(b'"WAVE1",16') + piece(data)
  + piece(b"1000\n") + piece(b"0\n") + piece(b"2\n"))
# digital read-back
ddata = b''.join(struct.pack('<H', (i * 0x1234) & 0xffff) for i in range(16))
for model in (2, 1):
    w(usb, f'readdigit_{model}', head(4, model, 0, (1, 0, 0, 0, 0, 0)) + piece(DCAT + b"\n") + piece(b'"D1",16') + piece(ddata) + piece(b"100000\n"))
    w(ser, f'readdigit_{model}', head(4, model, 0, (1, 0, 0, 0, 0, 0)) + 2 * (bytes([len(DCAT) + 1]) + DCAT + b"\n"))
    w(ser, f'readanalog_{model}', head(3, model, 0, (7, 0, 0, 0, 0, 0)) + 2 * (bytes([len(CAT) + 1]) + CAT + b"\n"))
# settings read at start-up: a 16-bit length of Quillon.ini, its bytes, then NornCArb.ini
st = os.path.join(root, 'startup_settings'); os.makedirs(st, exist_ok=True)
quillons = [
    b"[Quillon_Instrument]\r\nInstrument=1\r\n[Quillon_Feature]\r\nDigitalEditor=1\r\n"
    b"[Quillon_Property]\r\nAmpltude=5\r\nPeriod=0.002\r\nQuanit=14\r\n",
    b"[Quillon_Instrument]\nInstrument=2\n[Quillon_Property]\nAmpltude=\"1e1\"\nPeriod=1e-7\nQuanit=16\n",
    b"[Quillon_Instrument]\nInstrument=7\n[Quillon_Feature]\nDigitalEditor=yes\n",
    b"",
]
norns = [
    b"[IOSetting]\r\nIOType=2\r\n[GPIB]\r\nPrimaryAddress=5\r\n[RS232]\r\nPort=COM3\r\nBaudRate=115200\r\n"
    b"ParityDataBits=1\r\nHand_Shake=RTS\r\n[RS232Devices]\r\nCOM3=/dev/ttyUSB0\r\n",
    b"[IOSetting]\nIOType=0\n[RS232]\nPort=COM1\nBaudRate=9601\nHand_Shake=\"X, \\\"Y\\\"\"\n",
    b"[IOSetting]\nIOType=-1\n[RS232]\nPort=COM\nBaudRate=abc\nParityDataBits=3\n[General]\nx=1\n",
    b"[IOSetting]\nIOType=3\n[RS232]\nBaudRate=115201\nParityDataBits=-1\n",
    b"",
]
for i, q in enumerate(quillons):
    for j, n in enumerate(norns):
        w(st, f'ini_{i}_{j}', struct.pack('<H', len(q)) + q + n)

-- baza.db as it is supplied to a firm. The program never alters a table; it
-- only reads and writes rows. A table added after the first five (see the
-- end) is created by the program in a register made before it.
--
-- Dates are floating-point Julian day numbers (1 January 2018 = 2458119.5).
-- realizovano holds 1 and 0 and is tested with the keywords true and false.
-- AUTOINCREMENT keeps ids of deleted rows from coming back, so a cheque that
-- still refers to a deleted firm or bank never shows a newer one.

CREATE TABLE firme (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    naziv    TEXT,
    adresa   TEXT,
    mesto    TEXT,
    br_rn    TEXT,
    lista_rn TEXT,
    id_rn    INTEGER
);

CREATE TABLE radnje (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    naziv     TEXT,
    adresa    TEXT,
    mesto     TEXT,
    oznaka    TEXT,
    id_firme  INTEGER,
    ozn_wings TEXT
);

CREATE TABLE banke (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    naziv TEXT,
    mesto TEXT,
    br_rn TEXT
);

CREATE TABLE cekovi (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    id_firme      INTEGER,
    id_radnje     INTEGER,
    id_banke      INTEGER,
    iznos         REAL,
    d_prijema     DATE,
    d_dospeca     DATE,
    ser_br        TEXT,
    br_rn         TEXT,
    realizovano   BOOLEAN DEFAULT false,
    d_realizacije DATE,
    id_spec       INTEGER
);

CREATE TABLE specifikacije (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    br          INTEGER,
    id_trasata  INTEGER,
    id_firme    INTEGER,
    id_prijemno INTEGER,
    datum       DATE,
    vrednost    REAL,
    dospece     DATE
);

-- The filters of the registers and the statements behind them.
CREATE INDEX radnje_firma ON radnje (id_firme);
CREATE INDEX cekovi_firma_dospece ON cekovi (id_firme, d_dospeca);
CREATE INDEX cekovi_firma_banka_dospece ON cekovi (id_firme, id_banke, d_dospeca);
CREATE INDEX cekovi_dospece ON cekovi (d_dospeca);
CREATE INDEX cekovi_spec ON cekovi (id_spec);
CREATE INDEX specifikacije_firma_br ON specifikacije (id_firme, br);
CREATE INDEX specifikacije_datum ON specifikacije (datum);

-- The serial number as the warning about a cheque entered twice compares it
-- (without blanks, letters as capitals). Files made before it was added do
-- without it: the check is the same, it only reads the whole table.
CREATE INDEX cekovi_ser_br ON cekovi (replace(upper(ser_br),' ',''));

-- Added later: a register made before gains these tables when the program
-- starts.

-- The due date a cheque had before a creation run wrote the payment order's
-- due date into it (KorekcijaDRealizacije); it gets it back when it leaves
-- its specification. One row per cheque on a specification.
CREATE TABLE cekovi_izvorno_dospece (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ceka   INTEGER,
    d_dospeca DATE
);
CREATE UNIQUE INDEX cekovi_izvorno_dospece_cek ON cekovi_izvorno_dospece (id_ceka);

-- The cheques the bank returned unpaid, and how each is followed up: one row
-- per returned cheque (id_ceka, cekovi.id), with the specification it was
-- deposited on (id_spec) and its amount (iznos, dinars) as they were when it
-- came back. razlog is one of the program's
-- fixed reasons, stanje one of "otvoren", "naplaćen", "zamenjen novim čekom",
-- "utužen", "otpisan", as written; d_stanja is the date of the last change
-- of the state or of the amount collected. naplaceno is what the drawer has
-- paid of the amount so far (dinars); id_novog_ceka the cheque that replaced
-- it. kljuc_rn is the drawer's account as the warning at the drawer's next
-- cheque compares it (canonical where valid, blanks and letter case aside).
CREATE TABLE cekovi_vraceni (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ceka       INTEGER,
    id_spec       INTEGER,
    iznos         REAL,
    kljuc_rn      TEXT,
    d_vracanja    DATE,
    razlog        TEXT,
    napomena      TEXT,
    stanje        TEXT,
    d_stanja      DATE,
    naplaceno     REAL,
    id_novog_ceka INTEGER
);
CREATE UNIQUE INDEX cekovi_vraceni_cek ON cekovi_vraceni (id_ceka);
CREATE INDEX cekovi_vraceni_racun ON cekovi_vraceni (kljuc_rn);

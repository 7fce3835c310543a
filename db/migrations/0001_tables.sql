-- Tables of the whole system. Lengths are millimetres, times of the
-- journal and of suspensions are UTC.

-- ---------------------------------------------------------------- server

CREATE TABLE instances (
    name          VARCHAR(64)  NOT NULL,
    listen_ip     VARCHAR(64)  NOT NULL DEFAULT '%',   -- '%', 'any' or '' = every address
    listen_port   INT UNSIGNED NOT NULL DEFAULT 0,     -- 0 = a free port
    description   VARCHAR(255) NULL,
    PRIMARY KEY (name)
) ENGINE=InnoDB;

-- Server modules an instance loads, in `ord` order.
CREATE TABLE instance_modules (
    instance      VARCHAR(64)  NOT NULL,
    ord           INT          NOT NULL DEFAULT 0,
    module_name   VARCHAR(64)  NOT NULL,
    database_name VARCHAR(64)  NOT NULL,
    PRIMARY KEY (instance, module_name),
    KEY ix_instance_modules_ord (instance, ord),
    CONSTRAINT fk_instance_modules_instance FOREIGN KEY (instance)
        REFERENCES instances (name) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE server_settings (
    `key`         VARCHAR(190) NOT NULL,
    `value`       TEXT         NULL,
    description   VARCHAR(255) NULL,
    PRIMARY KEY (`key`)
) ENGINE=InnoDB;

-- Database accounts handed to the GUI programs. `profile` chooses the rights
-- that scripts/db.sh accounts grants; `pwd` must match the account.
CREATE TABLE mysql_accounts (
    mysql_user    VARCHAR(80)  NOT NULL,
    pwd           VARCHAR(255) NOT NULL DEFAULT '',
    profile       ENUM('OFFICE','LINE','CNC','INFO') NOT NULL,
    PRIMARY KEY (mysql_user)
) ENGINE=InnoDB;

CREATE TABLE users (
    user_name     VARCHAR(64)  NOT NULL,               -- the server user name
    person_name   VARCHAR(100) NOT NULL,
    user_type     ENUM('CLIENT','PLC','TERMINAL') NULL,
    accepted      TINYINT(1)   NOT NULL DEFAULT 1,
    mysql_ip      VARCHAR(255) NOT NULL DEFAULT '',    -- database host as the user's machine reaches it
    mysql_user    VARCHAR(80)  NULL,                   -- NULL: no database account (PLC)
    PRIMARY KEY (user_name),
    KEY ix_users_mysql_user (mysql_user),
    CONSTRAINT fk_users_mysql_user FOREIGN KEY (mysql_user)
        REFERENCES mysql_accounts (mysql_user) ON DELETE SET NULL ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE user_instances (
    user_name     VARCHAR(64)  NOT NULL,
    instance      VARCHAR(64)  NOT NULL,
    PRIMARY KEY (user_name, instance),
    KEY ix_user_instances_instance (instance),
    CONSTRAINT fk_user_instances_user FOREIGN KEY (user_name)
        REFERENCES users (user_name) ON DELETE CASCADE ON UPDATE CASCADE,
    CONSTRAINT fk_user_instances_instance FOREIGN KEY (instance)
        REFERENCES instances (name) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- Peer addresses a user may connect from: LIKE patterns ('%', '192.168.1.%').
CREATE TABLE user_allowed_ips (
    user_name     VARCHAR(64)  NOT NULL,
    ip_pattern    VARCHAR(64)  NOT NULL,
    PRIMARY KEY (user_name, ip_pattern),
    CONSTRAINT fk_user_allowed_ips_user FOREIGN KEY (user_name)
        REFERENCES users (user_name) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- Per-connection modules of a user in an instance, in `ord` order.
CREATE TABLE user_modules (
    user_name     VARCHAR(64)  NOT NULL,
    instance      VARCHAR(64)  NOT NULL,
    ord           INT          NOT NULL DEFAULT 0,
    module_name   VARCHAR(64)  NOT NULL,
    database_name VARCHAR(64)  NOT NULL,
    PRIMARY KEY (user_name, instance, module_name),
    KEY ix_user_modules_instance (instance),
    CONSTRAINT fk_user_modules_user_instance FOREIGN KEY (user_name, instance)
        REFERENCES user_instances (user_name, instance) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- module settings and lookups

CREATE TABLE module_settings (
    `key`         VARCHAR(190) NOT NULL,
    `value`       TEXT         NULL,
    description   VARCHAR(255) NULL,
    PRIMARY KEY (`key`)
) ENGINE=InnoDB;

CREATE TABLE part_types (
    name                 VARCHAR(32) NOT NULL,
    is_upstand           TINYINT(1)  NOT NULL DEFAULT 0,
    is_standard_upstand  TINYINT(1)  NOT NULL DEFAULT 0,
    is_mini_maxi_upstand TINYINT(1)  NOT NULL DEFAULT 0,
    sorting              INT         NOT NULL DEFAULT 0,
    PRIMARY KEY (name)
) ENGINE=InnoDB;

CREATE TABLE machining_layers (
    name          VARCHAR(64) NOT NULL,
    saw           TINYINT(1)  NOT NULL DEFAULT 0,
    polish        TINYINT(1)  NOT NULL DEFAULT 0,
    water         TINYINT(1)  NOT NULL DEFAULT 0,
    cnc           TINYINT(1)  NOT NULL DEFAULT 0,
    grooves       TINYINT(1)  NOT NULL DEFAULT 0,
    sink_polish   TINYINT(1)  NOT NULL DEFAULT 0,
    sink_inset    TINYINT(1)  NOT NULL DEFAULT 0,
    sink_belfast  TINYINT(1)  NOT NULL DEFAULT 0,
    hob           TINYINT(1)  NOT NULL DEFAULT 0,
    taphole       TINYINT(1)  NOT NULL DEFAULT 0,
    power_socket  TINYINT(1)  NOT NULL DEFAULT 0,
    recess        TINYINT(1)  NOT NULL DEFAULT 0,
    zpl_cutts     TINYINT(1)  NOT NULL DEFAULT 0,
    ups_polish    TINYINT(1)  NOT NULL DEFAULT 0,
    PRIMARY KEY (name)
) ENGINE=InnoDB;

CREATE TABLE taphole_diameters (
    diameter      DOUBLE      NOT NULL,
    PRIMARY KEY (diameter)
) ENGINE=InnoDB;

CREATE TABLE order_error_types (
    id            INT UNSIGNED NOT NULL,
    name          VARCHAR(64)  NOT NULL,
    description   VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB;

CREATE TABLE part_error_types (
    id            INT UNSIGNED NOT NULL,
    name          VARCHAR(64)  NOT NULL,
    description   VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- slab catalogue

CREATE TABLE materials (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    name          VARCHAR(45)  NOT NULL,
    sku_template  VARCHAR(45)  NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    UNIQUE KEY ux_materials_name (name)
) ENGINE=InnoDB;

CREATE TABLE colours (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    code          VARCHAR(3)   NOT NULL,
    minix         VARCHAR(50)  NOT NULL DEFAULT '',    -- the colour's name in the order system
    name          VARCHAR(50)  NOT NULL,
    sorting       INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_colours_minix (minix),
    KEY ix_colours_code (code)
) ENGINE=InnoDB;

-- stock_1/stock_2/stock/reserved are written by the stock import; the
-- reserved figure the programs show is computed (view_slabs_stock).
CREATE TABLE slabs (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    sku           VARCHAR(32)  NOT NULL,
    material_id   INT UNSIGNED NOT NULL,
    colour_id     INT UNSIGNED NOT NULL,
    lenght        DOUBLE       NOT NULL DEFAULT 0,
    width         DOUBLE       NOT NULL DEFAULT 0,
    thickness     DOUBLE       NOT NULL DEFAULT 0,
    stock_1       INT          NOT NULL DEFAULT 0,
    stock_2       INT          NOT NULL DEFAULT 0,
    stock         INT          NOT NULL DEFAULT 0,
    reserved      INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_slabs_sku (sku),
    KEY ix_slabs_material (material_id),
    KEY ix_slabs_colour (colour_id),
    CONSTRAINT fk_slabs_material FOREIGN KEY (material_id)
        REFERENCES materials (id) ON DELETE RESTRICT ON UPDATE CASCADE,
    CONSTRAINT fk_slabs_colour FOREIGN KEY (colour_id)
        REFERENCES colours (id) ON DELETE RESTRICT ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- manifests, orders, parts

-- One row per manifest date, with the times of the last CSV import and the
-- last automatic update from the order system (UTC).
CREATE TABLE manifests (
    manifest      DATE         NOT NULL,
    csv_time      DATETIME     NULL,
    minix_time    DATETIME     NULL,
    PRIMARY KEY (manifest)
) ENGINE=InnoDB;

-- The same times for the rework list (one row, id 1).
CREATE TABLE reworks_sync (
    id            TINYINT UNSIGNED NOT NULL,
    csv_time      DATETIME     NULL,
    minix_time    DATETIME     NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB;

-- An order of a manifest date; manifest NULL = an order saved outside the
-- manifests ("NOT MANIFESTED"). status is the order system's word (PLANNED,
-- RELEASED, NOT_IN_IFS, RESERVED, DISPATCHED, PRODUCED); removed = the
-- manifest no longer lists it.
CREATE TABLE orders (
    id              INT UNSIGNED NOT NULL AUTO_INCREMENT,
    manifest        DATE         NULL,
    manifest_key    DATE AS (COALESCE(manifest, '1000-01-01')) PERSISTENT,
    `order`         VARCHAR(64)  NOT NULL,
    type            VARCHAR(64)  NOT NULL DEFAULT '',
    minix_colours   TEXT         NULL,
    status          VARCHAR(32)  NOT NULL DEFAULT 'PLANNED',
    removed         TINYINT(1)   NOT NULL DEFAULT 0,
    suspend_status  ENUM('NONE','SENT_TO_FIX','SUSPENDED') NOT NULL DEFAULT 'NONE',
    suspend_user    VARCHAR(100) NULL,
    suspend_details TEXT         NULL,
    suspend_time    DATETIME     NULL,
    created_at      DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    updated_at      DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    UNIQUE KEY ux_orders_manifest_order (manifest_key, `order`),
    KEY ix_orders_order (`order`),
    CONSTRAINT fk_orders_manifest FOREIGN KEY (manifest)
        REFERENCES manifests (manifest) ON DELETE RESTRICT ON UPDATE RESTRICT
) ENGINE=InnoDB;

-- Every change of an order's suspension.
CREATE TABLE order_suspensions (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    order_id      INT UNSIGNED NOT NULL,
    status        ENUM('NONE','SENT_TO_FIX','SUSPENDED') NOT NULL,
    user          VARCHAR(100) NULL,
    details       TEXT         NULL,
    time          DATETIME     NOT NULL,
    PRIMARY KEY (id),
    KEY ix_order_suspensions_order (order_id, time),
    CONSTRAINT fk_order_suspensions_order FOREIGN KEY (order_id)
        REFERENCES orders (id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Part names are stored in upper case.
CREATE TABLE order_parts (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    order_id      INT UNSIGNED NOT NULL,
    part          VARCHAR(64)  NOT NULL,
    type          VARCHAR(32)  NOT NULL DEFAULT '',
    sku           VARCHAR(32)  NOT NULL DEFAULT '',
    lenght        DOUBLE       NOT NULL DEFAULT 0,
    width         DOUBLE       NOT NULL DEFAULT 0,
    thick         DOUBLE       NOT NULL DEFAULT 0,
    ab_polished   TINYINT(1)   NOT NULL DEFAULT 0,
    bc_polished   TINYINT(1)   NOT NULL DEFAULT 0,
    cd_polished   TINYINT(1)   NOT NULL DEFAULT 0,
    ad_polished   TINYINT(1)   NOT NULL DEFAULT 0,
    ab_details    VARCHAR(255) NULL,
    bc_details    VARCHAR(255) NULL,
    cd_details    VARCHAR(255) NULL,
    ad_details    VARCHAR(255) NULL,
    objects       TEXT         NULL,
    zpl_objects   TEXT         NULL,
    ifs           VARCHAR(64)  NOT NULL DEFAULT '',
    default_path  VARCHAR(32)  NOT NULL DEFAULT '',    -- '', JET, CNC, JET,CNC, CNC,JET
    zone          VARCHAR(32)  NULL,
    removed       TINYINT(1)   NOT NULL DEFAULT 0,
    created_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    updated_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    UNIQUE KEY ux_order_parts_order_part (order_id, part),
    KEY ix_order_parts_sku (sku),
    CONSTRAINT fk_order_parts_order FOREIGN KEY (order_id)
        REFERENCES orders (id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Error ids recorded against an order or a part.
CREATE TABLE order_errors (
    order_id      INT UNSIGNED NOT NULL,
    kind          ENUM('FIXED_BY_US','SENT_TO_FIX') NOT NULL,
    error_id      INT UNSIGNED NOT NULL,
    PRIMARY KEY (order_id, kind, error_id),
    KEY ix_order_errors_error (error_id),
    CONSTRAINT fk_order_errors_order FOREIGN KEY (order_id)
        REFERENCES orders (id) ON DELETE CASCADE,
    CONSTRAINT fk_order_errors_type FOREIGN KEY (error_id)
        REFERENCES order_error_types (id) ON DELETE RESTRICT ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE part_errors (
    part_id       INT UNSIGNED NOT NULL,
    kind          ENUM('FIXED_BY_US','SENT_TO_FIX') NOT NULL,
    error_id      INT UNSIGNED NOT NULL,
    PRIMARY KEY (part_id, kind, error_id),
    KEY ix_part_errors_error (error_id),
    CONSTRAINT fk_part_errors_part FOREIGN KEY (part_id)
        REFERENCES order_parts (id) ON DELETE CASCADE,
    CONSTRAINT fk_part_errors_type FOREIGN KEY (error_id)
        REFERENCES part_error_types (id) ON DELETE RESTRICT ON UPDATE CASCADE
) ENGINE=InnoDB;

-- A rework mark: the part is to be made again.
CREATE TABLE reworks (
    part_id       INT UNSIGNED NOT NULL,
    marked_at     DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (part_id),
    CONSTRAINT fk_reworks_part FOREIGN KEY (part_id)
        REFERENCES order_parts (id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- The activity journal: order (PROJECT, part '') and nesting reservations.
-- Emptied by the server at its start and stop.
CREATE TABLE manifest_activity (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    job           ENUM('PROJECT','NESTING') NOT NULL,
    manifest      DATE         NULL,
    manifest_key  DATE AS (COALESCE(manifest, '1000-01-01')) PERSISTENT,
    `order`       VARCHAR(64)  NOT NULL,
    part          VARCHAR(64)  NOT NULL DEFAULT '',
    user          VARCHAR(100) NOT NULL,
    time          DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    UNIQUE KEY ux_manifest_activity (job, manifest_key, `order`, part),
    KEY ix_manifest_activity_user (user)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- the outside order system (MINIX)

-- Staging tables filled by an import job (or a test) from the order system;
-- proc_ManifestAutoUpdate applies rows newer than the last import.
CREATE TABLE minix_orders (
    manifest      DATE         NOT NULL,
    `order`       VARCHAR(64)  NOT NULL,
    type          VARCHAR(64)  NOT NULL DEFAULT '',
    colours       TEXT         NULL,
    status        VARCHAR(32)  NOT NULL DEFAULT '',
    updated_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (manifest, `order`),
    KEY ix_minix_orders_updated (updated_at)
) ENGINE=InnoDB;

CREATE TABLE minix_reworks (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    manifest      DATE         NOT NULL,
    `order`       VARCHAR(64)  NOT NULL,
    part          VARCHAR(64)  NOT NULL DEFAULT '',
    request_time  DATETIME     NULL,
    program_time  DATETIME     NULL,                   -- set: already programmed, not a rework any more
    updated_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    KEY ix_minix_reworks_part (manifest, `order`, part),
    KEY ix_minix_reworks_updated (updated_at)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- nesting

-- A nested slab (its reference is the cutting program's name).
CREATE TABLE nested_slabs (
    reference     VARCHAR(64)  NOT NULL,
    sku           VARCHAR(32)  NULL,
    lenght        DOUBLE       NOT NULL DEFAULT 0,
    width         DOUBLE       NOT NULL DEFAULT 0,
    thick         DOUBLE       NOT NULL DEFAULT 0,
    total         DOUBLE       NOT NULL DEFAULT 0,     -- mm2
    used          DOUBLE       NOT NULL DEFAULT 0,
    mach          DOUBLE       NOT NULL DEFAULT 0,
    scrap         DOUBLE       NOT NULL DEFAULT 0,
    time          INT          NOT NULL DEFAULT 0,
    upsqty        INT          NOT NULL DEFAULT 0,
    stripqty      INT          NOT NULL DEFAULT 0,
    labels        TEXT         NULL,                   -- extra upstand labels "x,y,a|..."
    created_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    cancelled_at  DATETIME     NULL,
    PRIMARY KEY (reference),
    KEY ix_nested_slabs_created (created_at),
    KEY ix_nested_slabs_sku (sku)
) ENGINE=InnoDB;

-- A part placed on a nested slab (or on the pseudo slab 'NOT NESTED').
CREATE TABLE nested_parts (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    part_id       INT UNSIGNED NOT NULL,
    slab_ref      VARCHAR(64)  NOT NULL,
    strip_set     INT          NOT NULL DEFAULT -1,    -- -1 = matched by name
    path          VARCHAR(32)  NULL,                   -- route code
    full_path     VARCHAR(255) NULL,                   -- route text, "POLISH,JET,CNC,FINISH"
    positions     TEXT         NULL,                   -- label positions "x,y,a|..."
    created_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    UNIQUE KEY ux_nested_parts_part_slab (part_id, slab_ref),
    KEY ix_nested_parts_slab (slab_ref),
    CONSTRAINT fk_nested_parts_part FOREIGN KEY (part_id)
        REFERENCES order_parts (id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- Parts freed by cancelled slabs (history).
CREATE TABLE cancelled_slab_parts (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    slab_ref      VARCHAR(64)  NOT NULL,
    part_id       INT UNSIGNED NOT NULL,
    strip_set     INT          NOT NULL DEFAULT -1,
    cancelled_at  DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    KEY ix_cancelled_slab_parts_slab (slab_ref),
    KEY ix_cancelled_slab_parts_part (part_id),
    CONSTRAINT fk_cancelled_slab_parts_part FOREIGN KEY (part_id)
        REFERENCES order_parts (id) ON DELETE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- stock production

CREATE TABLE stock_groups (
    name          VARCHAR(64)  NOT NULL,
    sorting       INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (name)
) ENGINE=InnoDB;

CREATE TABLE stock_parts (
    group_name    VARCHAR(64)  NOT NULL,
    part          VARCHAR(64)  NOT NULL,
    part_number   VARCHAR(64)  NOT NULL DEFAULT '',
    sorting       INT          NOT NULL DEFAULT 0,
    ab_details    VARCHAR(255) NULL,
    bc_details    VARCHAR(255) NULL,
    cd_details    VARCHAR(255) NULL,
    ad_details    VARCHAR(255) NULL,
    PRIMARY KEY (group_name, part),
    CONSTRAINT fk_stock_parts_group FOREIGN KEY (group_name)
        REFERENCES stock_groups (name) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- One variant of a stock part per slab SKU, with its IFS code and size.
CREATE TABLE stock_part_variants (
    group_name    VARCHAR(64)  NOT NULL,
    part          VARCHAR(64)  NOT NULL,
    sku           VARCHAR(32)  NOT NULL,
    ifs           VARCHAR(64)  NOT NULL DEFAULT '',
    lenght        DOUBLE       NOT NULL DEFAULT 0,
    width         DOUBLE       NOT NULL DEFAULT 0,
    thick         DOUBLE       NOT NULL DEFAULT 0,
    PRIMARY KEY (group_name, part, sku),
    KEY ix_stock_part_variants_sku (sku),
    CONSTRAINT fk_stock_part_variants_part FOREIGN KEY (group_name, part)
        REFERENCES stock_parts (group_name, part) ON DELETE CASCADE ON UPDATE CASCADE,
    CONSTRAINT fk_stock_part_variants_sku FOREIGN KEY (sku)
        REFERENCES slabs (sku) ON DELETE RESTRICT ON UPDATE CASCADE
) ENGINE=InnoDB;

-- Stock pieces nested on a slab.
CREATE TABLE stock_nested (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    group_name    VARCHAR(64)  NOT NULL,
    part          VARCHAR(64)  NOT NULL,
    sku           VARCHAR(32)  NOT NULL,
    slab_ref      VARCHAR(64)  NOT NULL,
    qty           INT          NOT NULL DEFAULT 0,
    path          VARCHAR(32)  NULL,
    full_path     VARCHAR(255) NULL,
    positions     TEXT         NULL,
    created_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    UNIQUE KEY ux_stock_nested (group_name, part, sku, slab_ref),
    KEY ix_stock_nested_slab (slab_ref),
    CONSTRAINT fk_stock_nested_variant FOREIGN KEY (group_name, part, sku)
        REFERENCES stock_part_variants (group_name, part, sku) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- cutting lines, feeder, programs

CREATE TABLE cutting_lines (
    line_id       INT UNSIGNED NOT NULL,               -- 1 .. number of lines
    name          VARCHAR(64)  NOT NULL,
    PRIMARY KEY (line_id)
) ENGINE=InnoDB;

-- A cutting program; location 0 standing, 1 feeder, 2 on a line.
-- line_id 0 = the feeder's heap.
CREATE TABLE cutting_programs (
    reference       VARCHAR(64)  NOT NULL,
    sku             VARCHAR(32)  NULL,
    location        TINYINT      NOT NULL DEFAULT 0,
    line_id         INT UNSIGNED NOT NULL DEFAULT 0,
    status          ENUM('RELEASED','BLOCKED') NOT NULL DEFAULT 'BLOCKED',
    priority        INT          NOT NULL DEFAULT 0,
    reworks         INT UNSIGNED NOT NULL DEFAULT 0,
    removed_parts   INT UNSIGNED NOT NULL DEFAULT 0,
    manifests       TEXT         NULL,
    latest_manifest DATE         NULL,
    content         LONGBLOB     NULL,
    created_at      DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    moved_at        DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    cancelled_at    DATETIME     NULL,
    PRIMARY KEY (reference),
    KEY ix_cutting_programs_location (location, line_id),
    KEY ix_cutting_programs_sku (sku)
) ENGINE=InnoDB;

-- Every move of a program between locations.
CREATE TABLE program_moves (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    reference     VARCHAR(64)  NOT NULL,
    from_location TINYINT      NULL,
    to_location   TINYINT      NULL,
    line_id       INT UNSIGNED NOT NULL DEFAULT 0,
    moved_at      DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (id),
    KEY ix_program_moves_reference (reference, moved_at)
) ENGINE=InnoDB;

-- Scans of the terminals.
CREATE TABLE scan_log (
    id            INT UNSIGNED NOT NULL AUTO_INCREMENT,
    time          DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    user          VARCHAR(100) NULL,
    `order`       VARCHAR(64)  NOT NULL,
    part          VARCHAR(64)  NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_scan_log_time (time)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- holidays

CREATE TABLE holiday_staff (
    payrole       VARCHAR(32)  NOT NULL,
    name          VARCHAR(64)  NOT NULL,
    surname       VARCHAR(64)  NOT NULL,
    max_holidays  INT          NOT NULL DEFAULT 0,
    active        TINYINT(1)   NOT NULL DEFAULT 1,
    PRIMARY KEY (payrole)
) ENGINE=InnoDB;

-- Extra days of a person in the holiday year that starts on period_start.
CREATE TABLE holiday_allowances (
    payrole       VARCHAR(32)  NOT NULL,
    period_start  DATE         NOT NULL,
    extra_days    INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (payrole, period_start),
    CONSTRAINT fk_holiday_allowances_staff FOREIGN KEY (payrole)
        REFERENCES holiday_staff (payrole) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- Planned or approved days; a workday has no row.
CREATE TABLE holiday_days (
    payrole       VARCHAR(32)  NOT NULL,
    date          DATE         NOT NULL,
    status        ENUM('PLANNED','APPROVED') NOT NULL,
    changed_at    DATETIME     NOT NULL DEFAULT UTC_TIMESTAMP(),
    PRIMARY KEY (payrole, date),
    KEY ix_holiday_days_date (date),
    CONSTRAINT fk_holiday_days_staff FOREIGN KEY (payrole)
        REFERENCES holiday_staff (payrole) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE bank_holidays (
    date          DATE         NOT NULL,
    name          VARCHAR(100) NOT NULL,
    PRIMARY KEY (date)
) ENGINE=InnoDB;
